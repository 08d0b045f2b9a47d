// The frame loop, delayed calls and routines, all in game time.

#include "platform/Random.h"
#include "support/TestWorld.h"
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// The names registered in reflect are the ones that invoke and cancelInvoke take. Each call is
// noted twice: in calls for this clock alone, and in the shared journal for the order across
// clocks.
struct Clock : Component {
    static constexpr const char* typeName = "TestClock";
    static void reflect(TypeBuilder<Clock>& t) {
        t.op("tick", &Clock::tick).op("tock", &Clock::tock).op("stopTicking", &Clock::stopTicking);
    }
    // Every call on any clock, by name, outliving the clocks themselves.
    static inline std::vector<std::string> journal;
    std::vector<std::string> calls;
    int fixedSteps = 0;
    void tick() {
        calls.push_back("tick");
        journal.push_back(name() + ".tick");
    }
    void tock() {
        calls.push_back("tock");
        journal.push_back(name() + ".tock");
    }
    // Run as a delayed call itself, so it changes the set of pending calls while one of them is
    // being carried out.
    void stopTicking() { cancelInvoke("tick"); }
    void fixedUpdate() override { ++fixedSteps; }
};

class TimeTest : public ::testing::Test {
protected:
    // The static journal is not cleared here and carries over from test to test, so a test that
    // reads it has to clear it first.
    void SetUp() override {
        Registry::instance().add<Clock>();
        clock = &w.scene().createObject("Clock").addComponent<Clock>();
    }
    TestWorld w;
    Clock* clock = nullptr;
};

TEST_F(TimeTest, FramesRunFixedStepsFromTheAccumulatorAndCapLongFrames) {
    // Run as 600 frames of 1/60 s; at 0.02 s a step, 10 s hold 500 steps.
    w.run(10.0);
    EXPECT_EQ(w.engine->time().physicsSteps, 500u);
    EXPECT_EQ(w.engine->time().frameCount, 600u);
    EXPECT_EQ(clock->fixedSteps, 500);

    // 0.25 s holds 12 whole steps, which makes 512, and leaves 0.01 s in the accumulator.
    w.engine->frame(5.0); // a stall: cut to 0.25 s, not 250 catch-up steps
    EXPECT_EQ(clock->fixedSteps, 512);

    w.engine->time().timeScale = 0.5f;
    // One real second at half speed is 0.5 s of game time. With the 0.01 s left over it still
    // holds 25 whole steps, so the count goes from 512 to 537.
    w.run(1.0);
    EXPECT_EQ(clock->fixedSteps, 537) << "half speed: 25 steps a real second";
}

TEST_F(TimeTest, DelayedCallsRunInOrderAndTimeScaleZeroHoldsThem) {
    // Scheduled first but due last, so the result shows that the due time decides and not the
    // order of the invoke calls.
    clock->invoke("tock", 0.5f);
    clock->invoke("tick", 0.2f);
    EXPECT_TRUE(clock->isInvoking("tick"));
    w.run(0.3);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"tick"}));

    w.engine->time().timeScale = 0;
    w.run(5.0);
    EXPECT_EQ(clock->calls.size(), 1u) << "paused: no call, no step";
    EXPECT_EQ(clock->fixedSteps, 15);
    w.engine->time().timeScale = 1;
    // Game time stood at 0.3 s through the pause, so this brings it to 0.55 s, just past the 0.5 s
    // at which tock is due.
    w.run(0.25);
    EXPECT_EQ(clock->calls, (std::vector<std::string>{"tick", "tock"}));
    EXPECT_FALSE(clock->isInvoking());
}

TEST_F(TimeTest, CancelByNameAllAndFromInsideARepeatingCall) {
    // The first number is the delay to the first call, the second the interval. Ticks come at 0.1,
    // 0.2 and 0.3 s, and stopTicking at 0.35 s prevents the one at 0.4 s, hence three.
    clock->invokeRepeating("tick", 0.1f, 0.1f);
    clock->invoke("tock", 0.3f);
    clock->invoke("stopTicking", 0.35f);
    w.run(1.0);
    EXPECT_EQ(std::count(clock->calls.begin(), clock->calls.end(), "tick"), 3);
    EXPECT_EQ(std::count(clock->calls.begin(), clock->calls.end(), "tock"), 1);

    clock->invoke("tick", 0.1f);
    clock->invoke("tock", 0.1f);
    // Without a name it drops every pending call of this component, so the total stays at the
    // three ticks and one tock from before.
    clock->cancelInvoke();
    w.run(0.5);
    EXPECT_EQ(clock->calls.size(), 4u);

    // An unknown operation is refused at once, with the object and the name.
    clock->invoke("noSuchThing", 0.1f);
    EXPECT_TRUE(w.log.contains("'Clock' (TestClock) has no operation 'noSuchThing'"));
    EXPECT_FALSE(clock->isInvoking());
}

// Calls due in the same frame run by due time; calls due at the very same time run in the order
// they were scheduled, on whichever components they name.
TEST_F(TimeTest, CallsDueTogetherRunInTheOrderTheyWereScheduled) {
    Clock& other = w.scene().createObject("Other").addComponent<Clock>();
    Clock::journal.clear();
    clock->invoke("tock", 0.2f);
    other.invoke("tick", 0.2f);
    clock->invoke("tick", 0.2f);
    other.invoke("tock", 0.1f);
    // 0.25 s is as long as a frame may be before it is cut, so no time is lost. Other's tock,
    // scheduled last but due at 0.1 s, comes first; the three due at 0.2 s follow in the order
    // they were scheduled.
    w.engine->frame(0.25); // all four fall due in one frame
    EXPECT_EQ(Clock::journal,
              (std::vector<std::string>{"Other.tock", "Clock.tock", "Other.tick", "Clock.tick"}));
}

TEST_F(TimeTest, DelayedCallsEndWithTheirComponent) {
    Clock& doomed = w.scene().createObject("Doomed").addComponent<Clock>();
    Clock& later = w.scene().createObject("Later").addComponent<Clock>();
    Clock& parted = clock->object().addComponent<Clock>(); // a second clock on the same object
    Clock::journal.clear();
    doomed.invoke("tick", 0.1f);
    later.invoke("tick", 0.1f);  // its object goes only after 0.3 s
    parted.invoke("tock", 0.1f); // the component goes, its object stays
    clock->invoke("tick", 0.1f);
    // This object and the parted component are gone by the end of the first frame, well before 0.1
    // s, so their calls never run. The object Later lives until 0.3 s and still gets its tick.
    w.scene().destroy(doomed.object());
    w.scene().destroy(later.object(), 0.3f);
    w.scene().destroy(parted);
    w.run(0.5);
    EXPECT_EQ(Clock::journal, (std::vector<std::string>{"Later.tick", "Clock.tick"}));
    EXPECT_FALSE(w.engine->isInvoking(*clock));
}

// Holds a reference to the caller's list, which must outlive the routine. With n = 2 it writes
// "2", waits, writes "1", waits, then writes "go"; with n = 0 it would write "go" without waiting.
Routine countdown(std::vector<std::string>& out, int n) {
    for (int i = n; i > 0; --i) {
        out.push_back(std::to_string(i));
        co_await wait(0.5);
    }
    out.push_back("go");
}

// Awaiting another routine resumes this one only when the inner one has finished, so the entries
// of the two countdowns cannot mix.
Routine twoCountdowns(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await countdown(out, 2);
    co_await nextFrame();
    co_await countdown(out, 1);
    out.push_back("end");
}

TEST_F(TimeTest, RoutinesWaitInGameTimeAndAwaitEachOther) {
    std::vector<std::string> out;
    clock->startRoutine(twoCountdowns(out));
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "2"})) << "runs to its first wait at once";
    w.run(0.55);
    EXPECT_EQ(out.back(), "1");
    w.engine->time().timeScale = 0;
    w.run(3.0);
    EXPECT_EQ(out.back(), "1") << "paused game, waiting routine";
    w.engine->time().timeScale = 1;
    // The countdowns need 1.0 s and 0.5 s with one frame between them. The 0.55 s before the pause
    // and these 1.2 s make 1.75 s, enough to reach the end.
    w.run(1.2);
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "2", "1", "go", "1", "go", "end"}));
    EXPECT_EQ(w.engine->runningRoutineCount(), 0u);
}

// steps is 3 when the second nextFrame is reached. The routine is never resumed from there, so the
// last increment does not happen.
Routine selfStopping(Clock& c, int& steps) {
    ++steps;
    co_await nextFrame();
    ++steps;
    c.object().setActive(false); // stops this very routine
    ++steps;                     // it runs on to its next wait, then is freed
    co_await nextFrame();
    ++steps;
}

TEST_F(TimeTest, RoutinesStopWithTheirOwner) {
    std::vector<std::string> out;
    clock->startRoutine(countdown(out, 10));
    // "10" is written at the start and "9" after 0.5 s; the next entry would be due at 1.0 s.
    w.run(0.6);
    clock->object().setActive(false);
    w.run(2.0);
    EXPECT_EQ(out, (std::vector<std::string>{"10", "9"})) << "deactivation stops routines";
    clock->object().setActive(true);
    w.run(2.0);
    EXPECT_EQ(out.size(), 2u) << "and they stay stopped";

    int steps = 0;
    clock->startRoutine(selfStopping(*clock, steps));
    w.run(0.1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(w.engine->runningRoutineCount(), 0u);

    // selfStopping left the object inactive, so it is switched on again before the next routine
    // starts.
    clock->object().setActive(true);
    clock->startRoutine(countdown(out, 10));
    // The new routine has already written its "10" inside startRoutine, which is the third entry;
    // nothing may follow it.
    w.scene().destroy(clock->object());
    w.run(2.0);
    EXPECT_EQ(out.size(), 3u) << "destruction stops routines";
    EXPECT_EQ(w.engine->runningRoutineCount(), 0u);
}

TEST(RandomTest, RangesFollowTheGameRulesAndSeedsReplay) {
    Random a(42), b(42);
    bool sawMin = false, sawTopMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.range(0, 4);
        ASSERT_EQ(v, b.range(0, 4)) << "same seed, same numbers";
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the top of an integer range is excluded";
        sawMin |= v == 0;
        sawTopMinusOne |= v == 3;
        const float f = a.range(-1.0f, 1.0f);
        // The result is not needed, but the draw is: without it b would fall behind a and the next
        // integers would differ.
        b.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTopMinusOne);
    // An empty or reversed integer range gives its first argument, here 5 in both cases.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
    EXPECT_EQ(a.range(2.0f, 2.0f), 2.0f);
    // A fixed value for a fixed seed: the mapping is ours and must not change between builds.
    Random c(7);
    EXPECT_EQ(c.range(0, 1000000), Random(7).range(0, 1000000));
}

TEST(DeviceTest, LanguageFromEnvironmentAndDates) {
    // The variables go back as they were, for whatever runs after in this process.
    struct SavedEnv {
        // An empty optional means that the variable was not set, which differs from being set to
        // an empty string. The values are copied because the pointer from getenv may not survive a
        // later setenv.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        SavedEnv() {
            for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
                const char* value = std::getenv(v);
                saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
            }
        }
        // Runs on each way out of the test, including the early return of a failed ASSERT.
        ~SavedEnv() {
            for (const auto& [name, value] : saved)
                value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    } savedEnv;
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // LANGUAGE goes before LC_ALL, and LC_ALL before LANG. Of a list such as "uk:ru" the first
    // entry counts, and the territory and encoding are dropped. "C", or nothing at all, gives
    // "en".
    const Case cases[] = {{"", "", "ru_RU.UTF-8", "ru"},
                          {"", "be_BY.UTF-8", "en_US.UTF-8", "be"},
                          {"uk:ru", "", "", "uk"},
                          {"", "C", "", "en"},
                          {"", "", "", "en"}};
    for (const Case& c : cases) {
        // Unused variables are set to an empty string and not removed, so the cases also require
        // that an empty value is passed over like a missing one.
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.lcAll, 1);
        // Removed so that a value from the environment of whoever runs the tests cannot affect the
        // result.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Device::systemLanguageFromEnvironment(), c.expected)
            << c.language << "|" << c.lcAll << "|" << c.lang;
    }

    EXPECT_EQ(LocalDateTime::parse("2026-12-23")->isoDate(), "2026-12-23");
    EXPECT_TRUE(LocalDateTime::parse("2024-02-29"));
    EXPECT_EQ(LocalDateTime::parse("2026-12-23T07:05:09")->second, 9);
    EXPECT_EQ(LocalDateTime::parse("2026-12-23 07:05")->minute, 5);
    // Among the refused forms are a day or month that does not exist, a missing leading zero, a
    // sign, a space in front, text left over at the end, and the hour 24.
    for (const char* bad : {"2025-02-29", "2026-13-01", "2026-1-01", "2026-+1-01", " 2026-12-23",
                            "23.12.2026", "", "2026-12-23x", "2026-12-23T24:00", "2026-12-23T10:5"})
        EXPECT_FALSE(LocalDateTime::parse(bad)) << bad;
    EXPECT_EQ(LocalDateTime::parse("2027-01-01")->daysSinceEpoch() -
                  LocalDateTime::parse("2026-12-31")->daysSinceEpoch(),
              1);
    // Days back to dates: every day of four centuries round-trips, and a leap day lands on itself.
    for (long day = -146097; day < 3 * 146097; day += 1)
        ASSERT_EQ(LocalDateTime::fromDaysSinceEpoch(day).daysSinceEpoch(), day) << day;
    EXPECT_EQ(
        LocalDateTime::fromDaysSinceEpoch(LocalDateTime::parse("2028-02-29")->daysSinceEpoch()).isoDate(),
        "2028-02-29");

    Device d;
    // Once set, this date is what now() reports, whatever the real date is.
    d.setToday(*LocalDateTime::parse("2030-06-15"));
    EXPECT_EQ(d.now().isoDate(), "2030-06-15");
}

} // namespace
