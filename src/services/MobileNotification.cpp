/*
 * Sets the reminder when the component starts: it registers the channel, builds the notification
 * from the device's clock and language, clears what was scheduled and sends the new one unless the
 * stored setting is 0.
 */
#include "services/MobileNotification.h"

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"

#include <spdlog/spdlog.h>

namespace services {

NotificationChannel MobileNotification::channel() {
    return {"channel_id_sp", "channel_name_sp", "ZUR IZAROD", 3};
}

Notification MobileNotification::reminderFor(const platform::LocalDateTime& now,
                                             const std::string& systemLanguage) {
    // The system's language decides, as for every text of the game: Russian and Belarusian read Russian.
    const bool russian = systemLanguage == "ru" || systemLanguage == "be";
    Notification n;
    n.title = russian ? "Мы скучаем по Вам. Возвращайтесь" : "We miss you. Come back";
    n.text = russian ? "Противник подступает к нашим границам!" : "The enemy is approaching our borders!";
    n.largeIcon = "icon_0";
    // Counting in days carries over month ends: a start on 30 January gives 2 February at 20:05,
    // whatever the hour of the start.
    n.fireTime = platform::LocalDateTime::fromDaysSinceEpoch(now.daysSinceEpoch() + 3);
    n.fireTime.hour = 20;
    n.fireTime.minute = 5;
    n.repeatDays = 3;
    n.channel = channel().id;
    return n;
}

void MobileNotification::start() {
    LocalNotifications& service = localNotifications();
    service.registerChannel(channel());
    const platform::Device& device = engine().device();
    const Notification reminder = reminderFor(device.now(), device.systemLanguage());
    // Cancelling comes before the setting is read, so the early return still clears the old
    // reminder, and before send, which it would otherwise undo.
    service.cancelAll();
    const platform::SettingsStore* store = engine().store();
    // Without a store or a saved value, reminders count as on.
    if (store && store->getInt(kRemindersKey, 1) == 0) {
        spdlog::info("REMINDER: reminders are off; none is scheduled");
        return;
    }
    service.send(reminder);
}

} // namespace services
