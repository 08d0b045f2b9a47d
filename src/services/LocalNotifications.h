#pragma once
// The platform's local notifications: channels, cancelling every notification of the game, and one
// repeating notification sent on a channel. The game reaches the service through
// localNotifications(); with nothing installed (the headless host, tests) RecordingNotifications
// keeps what was asked so the report and tests can read it. The desktop host installs
// SystemdNotifications, which reaches the person through the desktop's own scheduler.

#include "platform/Device.h"

#include <memory>
#include <string>
#include <vector>

namespace services {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // none 0, low 2, default 3, high 4
};

struct Notification {
    std::string title;
    std::string text;
    std::string largeIcon;
    platform::LocalDateTime fireTime; // local time of the first showing
    int repeatDays = 0;               // 0: shown once
    std::string channel;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual void cancelAll() = 0;
    virtual void send(const Notification& notification) = 0;
};

// Keeps what the game asked for, as a notification centre would.
class RecordingNotifications : public LocalNotifications {
public:
    void registerChannel(const NotificationChannel& channel) override;
    void cancelAll() override;
    void send(const Notification& notification) override;

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<Notification>& scheduled() const { return scheduled_; }
    int cancels() const { return cancels_; }

private:
    std::vector<NotificationChannel> channels_; // one per id, the latest registration
    std::vector<Notification> scheduled_;
    int cancels_ = 0;
};

LocalNotifications& localNotifications();
// nullptr: back to a fresh RecordingNotifications.
void setLocalNotifications(std::unique_ptr<LocalNotifications> service);
// The installed service when it is the recording one (the report lists it), else nullptr.
const RecordingNotifications* recordedNotifications();

} // namespace services
