#pragma once
// Asks the player to come back: every start cancels the game's earlier reminder and sets a new one
// for 20:05 three days later, repeating every three days, so it only fires when the game has not been
// started since. A player who turned reminders off (the stored "reminders" 0) gets none, and the
// earlier one is removed.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "services/LocalNotifications.h"

namespace services {

inline constexpr const char* kRemindersKey = "reminders"; // stored: 1 on (the default), 0 off

class MobileNotification : public platform::Component {
public:
    static constexpr const char* typeName = "MobileNotification";
    static void reflect(platform::TypeBuilder<MobileNotification>&) {}

    void start() override;

    // The reminder a start at `now` sets, in the texts of `systemLanguage`.
    static Notification reminderFor(const platform::LocalDateTime& now, const std::string& systemLanguage);
    static NotificationChannel channel();
};

} // namespace services
