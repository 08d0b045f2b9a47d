/*
 * Keeps the one notification service the program uses and the recording service that stands in by
 * default. Callers share the object held by installed(), so replacing it destroys the old service
 * and ends references taken earlier.
 */
#include "services/LocalNotifications.h"

#include <algorithm>

namespace services {

void RecordingNotifications::registerChannel(const NotificationChannel& channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const NotificationChannel& c) { return c.id == channel.id; });
    // A known id is overwritten in its place, so registering the same channel at every start
    // doesn't grow the list.
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

void RecordingNotifications::cancelAll() {
    // Channels stay registered; only the notifications go.
    scheduled_.clear();
    ++cancels_;
}

void RecordingNotifications::send(const Notification& notification) {
    scheduled_.push_back(notification);
}

namespace {
std::unique_ptr<LocalNotifications>& installed() {
    static std::unique_ptr<LocalNotifications> service = std::make_unique<RecordingNotifications>();
    return service;
}
} // namespace

LocalNotifications& localNotifications() {
    return *installed();
}

void setLocalNotifications(std::unique_ptr<LocalNotifications> service) {
    installed() = service ? std::move(service) : std::make_unique<RecordingNotifications>();
}

const RecordingNotifications* recordedNotifications() {
    return dynamic_cast<const RecordingNotifications*>(installed().get());
}

} // namespace services
