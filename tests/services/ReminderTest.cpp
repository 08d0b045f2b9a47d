// The reminder and the frame-rate meter on a real engine: when the reminder fires, in which language,
// what a second start or a player who turned reminders off leaves, what the desktop scheduler gets,
// and that the meter counts frames per real second whatever the time scale.

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "services/LocalNotifications.h"
#include "services/MobileNotification.h"
#include "services/MobileUtilsScript.h"
#include "services/SystemdNotifications.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using platform::LocalDateTime;
using services::RecordingNotifications;

// Puts a recording service in place of the real one for the length of a test. The service is owned
// by whoever setLocalNotifications hands it to; recorded is a plain pointer to it and is valid
// until the destructor resets the service to null.
struct ReminderWorld {
    ReminderWorld() {
        auto service = std::make_unique<RecordingNotifications>();
        recorded = service.get();
        services::setLocalNotifications(std::move(service));
        world.store();
    }
    ~ReminderWorld() { services::setLocalNotifications(nullptr); }

    // A game start at `when`: the component starts on its first frame.
    void startAt(const char* when, const char* language = "en") {
        // The date and the language are set before the object is created, because the component
        // reads them when it starts. The date text must be valid, since the parse result is used
        // without a check.
        world.engine->device().setToday(*LocalDateTime::parse(when));
        world.engine->device().setSystemLanguage(language);
        // Each call adds another object to the same scene, so calling startAt twice acts as a
        // second game start with the earlier schedule still in place.
        world.scene().createObject("Reminder").addComponent<services::MobileNotification>();
        world.engine->frame(1.0 / 60);
    }
    // The numbers are not padded, so five past eight reads "20:5:0" in the expected texts. With
    // nothing scheduled, at throws and the test fails.
    std::string firstFire() const {
        const auto& t = recorded->scheduled().at(0).fireTime;
        return t.isoDate() + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
               std::to_string(t.second);
    }

    testing_support::TestWorld world;
    RecordingNotifications* recorded = nullptr;
};

// The day is counted on the calendar and the time is fixed, so starts at 23:00 or 20:06 do not
// slip to a fourth day. The February rows check month lengths: three days after 27 February is 2
// March in 2026, but 1 March in 2028, which has a 29th.
TEST(ReminderTest, FiresAt2005ThreeDaysOnWhateverTheHourAcrossMonthsAndYears) {
    const struct {
        const char* start;
        const char* fire;
    } cases[] = {
        {"2026-03-10T09:00", "2026-03-13 20:5:0"}, {"2026-03-10T23:00", "2026-03-13 20:5:0"},
        {"2026-03-10T20:06", "2026-03-13 20:5:0"}, {"2026-02-27T12:00", "2026-03-02 20:5:0"},
        {"2028-02-27T12:00", "2028-03-01 20:5:0"}, {"2026-12-30T00:00", "2027-01-02 20:5:0"},
    };
    for (const auto& c : cases) {
        ReminderWorld r;
        r.startAt(c.start);
        ASSERT_EQ(r.recorded->scheduled().size(), 1u) << c.start;
        EXPECT_EQ(r.firstFire(), c.fire) << c.start;
        const services::Notification& n = r.recorded->scheduled()[0];
        EXPECT_EQ(n.repeatDays, 3);
        EXPECT_EQ(n.channel, "channel_id_sp");
        EXPECT_EQ(n.largeIcon, "icon_0");
        ASSERT_EQ(r.recorded->channels().size(), 1u);
        EXPECT_EQ(r.recorded->channels()[0].description, "ZUR IZAROD");
        EXPECT_EQ(r.recorded->channels()[0].importance, 3);
    }
}

// The list includes "uk" to show that a language close to the two Russian-reading ones still gets
// the English text.
TEST(ReminderTest, RussianAndBelarusianSystemsReadRussianEveryOtherEnglish) {
    for (const char* language : {"ru", "be", "en", "de", "uk"}) {
        ReminderWorld r;
        r.startAt("2026-03-10T09:00", language);
        const bool russian = std::string(language) == "ru" || std::string(language) == "be";
        const services::Notification& n = r.recorded->scheduled().at(0);
        EXPECT_EQ(n.title, russian ? "Мы скучаем по Вам. Возвращайтесь" : "We miss you. Come back")
            << language;
        EXPECT_EQ(n.text, russian ? "Противник подступает к нашим границам!"
                                  : "The enemy is approaching our borders!")
            << language;
    }
}

// Three starts in one world: the second replaces the series of the first, and the third, with
// reminders turned off, removes it and schedules nothing.
TEST(ReminderTest, ASecondStartLeavesOneSeriesAndTurningRemindersOffLeavesNone) {
    ReminderWorld r;
    r.startAt("2026-03-10T09:00");
    r.startAt("2026-03-10T22:30");
    ASSERT_EQ(r.recorded->scheduled().size(), 1u);
    // Both starts fall on the same day, so the replaced series has the same first date.
    EXPECT_EQ(r.firstFire(), "2026-03-13 20:5:0");
    EXPECT_EQ(r.recorded->channels().size(), 1u); // the same channel registered again

    // Zero means the player has turned reminders off; the component reads the setting at its next
    // start.
    r.world.store().setInt(services::kRemindersKey, 0);
    r.startAt("2026-03-11T10:00");
    EXPECT_TRUE(r.recorded->scheduled().empty()); // the earlier series is cancelled too
    EXPECT_TRUE(r.world.log.contains("reminders are off"));
}

// The desktop scheduler with the commands it would run written down instead.
struct Systemd {
    Systemd() {
        services::SystemdNotifications::Options o;
        o.unitDir = dir.path() / "systemd" / "user";
        o.icon = "/usr/share/skyturn/content/ui/icon_0.png";
        // Stands in for running a process: the words are joined with spaces and kept, and nothing
        // is executed.
        o.run = [this](const std::vector<std::string>& argv) {
            std::string line;
            for (const auto& a : argv)
                line += (line.empty() ? "" : " ") + a;
            commands.push_back(line);
            // The third word tells the session probe from the other commands. It answers with
            // sessionStatus, read at the time of the call, so a test may change it after
            // construction; other commands succeed with 0.
            return argv.size() > 2 && argv[2] == "show-environment" ? sessionStatus : 0;
        };
        service = std::make_unique<services::SystemdNotifications>(std::move(o));
    }
    // A file that does not exist reads as an empty text, so a search in it fails the check instead
    // of throwing.
    std::string read(const char* file) const {
        std::ifstream in(service->unitDir() / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing_support::TempDir dir;
    std::vector<std::string> commands;
    int sessionStatus = 0;
    std::unique_ptr<services::SystemdNotifications> service;
};

TEST(ReminderTest, TheDesktopGetsAUserTimerThatANewStartReplacesAndCancelRemoves) {
    Systemd s;
    services::Notification n =
        services::MobileNotification::reminderFor(*LocalDateTime::parse("2026-03-10T09:00"), "ru");
    s.service->cancelAll(); // nothing scheduled yet: nothing to run
    s.service->send(n);
    // The two timer lines work together: OnCalendar names a full date and so fires once, and
    // OnUnitActiveSec repeats three days after each activation.
    EXPECT_NE(s.read("skyturn-reminder.timer").find("OnCalendar=2026-03-13 20:05:00\nOnUnitActiveSec=3d\n"),
              std::string::npos);
    const std::string service = s.read("skyturn-reminder.service");
    EXPECT_NE(service.find("ExecStart=notify-send \"--app-name=Skyturn\" "
                           "\"--icon=/usr/share/skyturn/content/ui/icon_0.png\" \"Мы скучаем по Вам. "
                           "Возвращайтесь\" \"Противник подступает к нашим границам!\"\n"),
              std::string::npos)
        << service;
    // The order matters: first the probe for a user session, then a reload so that systemd reads
    // the newly written units, and only then enabling the timer.
    EXPECT_EQ(s.commands,
              (std::vector<std::string>{"systemctl --user show-environment", "systemctl --user daemon-reload",
                                        "systemctl --user enable --now skyturn-reminder.timer"}));
    s.commands.clear();
    s.service->cancelAll();
    // The timer is disabled while systemd still knows it, and the reload afterwards makes it
    // forget the removed file.
    EXPECT_EQ(s.commands, (std::vector<std::string>{"systemctl --user disable --now skyturn-reminder.timer",
                                                    "systemctl --user daemon-reload"}));
    EXPECT_FALSE(std::filesystem::exists(s.service->unitDir() / "skyturn-reminder.timer"));

    // Texts reach notify-send as they are: systemd's own specials are escaped.
    EXPECT_EQ(services::SystemdNotifications::execWord("100% \"$HOME\" \\"), "\"100%% \\\"$$HOME\\\" \\\\\"");
}

TEST(ReminderTest, WithoutAUserSessionNothingIsWrittenAndTheLogSaysSo) {
    testing_support::TestWorld world; // for the log capture
    Systemd s;
    // Makes the probe fail, as it does without a user session. Sending must then stop before it
    // creates the unit directory.
    s.sessionStatus = 1;
    s.service->send(services::MobileNotification::reminderFor(*LocalDateTime::parse("2026-03-10"), "en"));
    EXPECT_FALSE(std::filesystem::exists(s.service->unitDir()));
    EXPECT_TRUE(world.log.contains("no systemd user session is running"));
}

// A meter that divided by game time would show about 300 here, because five times as many frames
// fit into each slowed-down second.
TEST(FrameRateMeterTest, ShowsFramesPerRealSecondAlsoWhenTheGameRunsSlow) {
    testing_support::TestWorld world;
    platform::SceneObject& label = world.scene().createObject("fpsCounter");
    auto& text = label.addComponent<platform::Text>();
    auto& meter = label.addComponent<services::MobileUtilsScript>();
    meter.fpsText = platform::Ref<platform::Text>(&text);
    world.engine->time().timeScale = 0.2f; // one game second takes five real ones
    // 302 frames of 1/60 s are a little over five real seconds, which is just over one game second
    // at a scale of 0.2.
    for (int i = 0; i < 5 * 60 + 2; ++i)
        world.engine->frame(1.0 / 60);
    EXPECT_EQ(meter.fps, "60");
    EXPECT_EQ(text.text, "60");

    // Rounded to the nearest, a half to the even integer.
    EXPECT_EQ(services::MobileUtilsScript::framesPerSecond(5, 2.0), 2);
    // 7 / 2.0 is 3.5 and goes up to 4, while 5 / 2.0 is 2.5 and goes down to 2: in both cases the
    // even neighbour wins.
    EXPECT_EQ(services::MobileUtilsScript::framesPerSecond(7, 2.0), 4);
    // No time passed gives 0 instead of a division by zero.
    EXPECT_EQ(services::MobileUtilsScript::framesPerSecond(10, 0.0), 0);
}

} // namespace
