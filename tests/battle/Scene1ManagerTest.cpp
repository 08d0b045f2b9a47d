/*
 * Drives a Scene1Manager inside a test world and checks its mission state, clock, named
 * operations, stored score and report. The fixture gives the director a dispatch table that
 * belongs to the test, so a test can put its own handler in a slot and see what one physics step
 * does with it. The usual path is to set gameStatus and missionTimer, step the world, then read
 * both back along with the label or the log. Other tests call operations by name or methods
 * directly, with no step at all. The handler swaps must go in after the fixture is built and
 * before the step they are meant to affect.
 */
#include "battle/Scene1Manager.h"

#include "battle/BattleReport.h"
#include "battle/BattleTypes.h"
#include "platform/animation/Animator.h"
#include "platform/internal/SceneInternals.h"
#include "platform/store/SettingsStore.h"
#include "support/DirectorLabels.h"
#include "support/SoundRegistry.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

using battle::GameStatus;
using battle::Scene1Manager;

namespace {

// Puts a handler in a slot of a test's own table for one test and gives the slot back afterwards.
class HandlerSwap {
public:
    HandlerSwap(battle::DispatchTable& table, GameStatus state, Scene1Manager::Handler h)
        : table_(table), state_(state) {
        // The old handler is copied by value before replace, because find points into the slot
        // that is about to be overwritten. If the slot is empty, previous_ keeps its default value
        // and the destructor puts that back.
        if (const Scene1Manager::Handler* old = table.find(state))
            previous_ = *old;
        table.replace(state, std::move(h));
    }
    // Runs when the test body ends, while the fixture and its table still exist. Several swaps in
    // one test are undone in reverse order.
    ~HandlerSwap() { table_.replace(state_, previous_); }
    // A copy would write the old handler back a second time, possibly while the first swap was
    // still in use.
    HandlerSwap(const HandlerSwap&) = delete;
    HandlerSwap& operator=(const HandlerSwap&) = delete;

private:
    battle::DispatchTable& table_;
    GameStatus state_;
    Scene1Manager::Handler previous_;
};

// They stand at namespace scope so that lambdas without captures can change them.
int runsOf108 = 0, runsOf4 = 0, runsOf85 = 0; // counted by the recording handlers below

constexpr float kStep = platform::Time::kFixedDeltaTime;

class Scene1ManagerTest : public ::testing::Test {
protected:
    // The director gets the table before its start-up runs. Tests swap handlers after this
    // constructor and expect the director to see them, so it has to work on this same table and
    // not on a snapshot of it.
    Scene1ManagerTest() {
        battle::registerBattleTypes();
        world.store();
        auto& holder = world.scene().createObject(Scene1Manager::kObjectName);
        director = &holder.addComponent<Scene1Manager>();
        director->useDispatchTable(table);
        clockLabel = &world.scene().createObject("textMissionTime").addComponent<platform::Text>();
        director->textMissionTime = clockLabel;
        testing_support::giveDirectorLabels(*director);
        platform::SceneInternals::runPendingStarts(
            world.scene()); // start-up runs now, not inside the first step
        // The counters outlive a fixture, so without this reset a test would see the counts of
        // tests that ran earlier in the same process.
        runsOf108 = runsOf4 = runsOf85 = 0;
    }

    // Sets the state and the clock, then runs one physics step.
    void stepFrom(GameStatus state, float clock = 0.0f) {
        // Both fields are written directly, so nothing that a setState operation does besides
        // writing the state happens here.
        director->gameStatus = state;
        director->missionTimer = clock;
        world.steps(1);
    }

    battle::DispatchTable table = battle::DispatchTable::game(); // a copy the test may change
    // Declared after the table and therefore destroyed before it: the director living in this
    // world never outlasts the table it was given.
    testing_support::TestWorld world;
    Scene1Manager* director = nullptr;
    platform::Text* clockLabel = nullptr;
};

TEST_F(Scene1ManagerTest, RedirectedAndOutOfRangeStatesReachThePlayersTurnWithOneTick) {
    HandlerSwap record108(table, GameStatus::PLAYER_CHOOSING_PLANE_Begin,
                          [](Scene1Manager&) { ++runsOf108; });
    // Each value goes in with the clock at zero, so a result of exactly one kStep shows that the
    // redirecting step ticks once. The next round overwrites state 108 before another step can run
    // its handler, which is why the count is still 0 after all eight values.
    for (int value : {132, 135, 200, 203, 206, 211, 999, -1}) {
        SCOPED_TRACE(value);
        stepFrom(static_cast<GameStatus>(value));
        EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Begin);
        EXPECT_FLOAT_EQ(director->missionTimer, kStep);
    }
    // The redirect ends the step: the player's turn starts at the next one.
    EXPECT_EQ(runsOf108, 0);
    world.steps(1);
    EXPECT_EQ(runsOf108, 1);
}

TEST_F(Scene1ManagerTest, WaitingStatesOnlyTickTheClock) {
    for (GameStatus s : {GameStatus::INTRO_MISSION1_Continue, GameStatus::MISSION_RELOADING,
                         GameStatus::PLAYER_PLANE_BROUGHT_ENEMY_COORDINATES_End}) {
        SCOPED_TRACE(battle::gameStatusName(s));
        director->gameStatus = s;
        director->missionTimer = 0;
        // Cleared per state so that the check below sees just the messages of these three steps.
        world.log.clear();
        world.steps(3);
        EXPECT_EQ(director->gameStatus, s);
        EXPECT_FLOAT_EQ(director->missionTimer, 3 * kStep);
        EXPECT_EQ(clockLabel->text, "00:00:00");
        EXPECT_FALSE(world.log.contains("has no handler")) << "a waiting state is a known one";
    }
}

TEST_F(Scene1ManagerTest, AStateWhoseHandlerIsNotBuiltWarnsOnceAndOnlyTicks) {
    // An empty handler stands for a state that is known but has nothing to run, whatever the
    // game's own table holds there.
    HandlerSwap none2(table, GameStatus::INTRO_MISSION1_Begin, nullptr);
    HandlerSwap none4(table, GameStatus::INTRO_MISSION1_End, nullptr);
    director->gameStatus = GameStatus::INTRO_MISSION1_Begin;
    world.steps(3);
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_Begin);
    EXPECT_FLOAT_EQ(director->missionTimer, 3 * kStep);
    EXPECT_EQ(world.log.count("DIRECTOR: state 2 INTRO_MISSION1_Begin has no handler yet"), 1u);

    director->gameStatus = GameStatus::INTRO_MISSION1_End;
    world.steps(2);
    EXPECT_EQ(world.log.count("DIRECTOR: state 4 INTRO_MISSION1_End has no handler yet"), 1u);
    // The log is not cleared in this test, so the counts cover all five steps: three in state 2
    // and two in state 4 give one warning per state, not one per step.
    EXPECT_EQ(world.log.count("DIRECTOR: state 2 INTRO_MISSION1_Begin has no handler yet"), 1u);
}

TEST_F(Scene1ManagerTest, AHandlerRunsOncePerStepItsLastWriteCountsAndItMaySkipTheTick) {
    // Two writes in one handler: the second must be the one that stays, and the handlers of the
    // states written must not run within the same step.
    HandlerSwap early(table, GameStatus::INTRO_MISSION1_Begin, [](Scene1Manager& m) {
        m.gameStatus = GameStatus::INTRO_MISSION1_ANIMATION1_Begin;
        m.gameStatus = GameStatus::INTRO_MISSION1_ANIMATION1_End;
        m.skipClockTick();
    });
    HandlerSwap ticking(table, GameStatus::INTRO_MISSION1_End, [](Scene1Manager& m) {
        ++runsOf4;
        m.gameStatus = GameStatus::INTRO_MISSION1_ANIMATION1_Begin;
    });
    stepFrom(GameStatus::INTRO_MISSION1_Begin, 10.0f);
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_ANIMATION1_End);
    EXPECT_FLOAT_EQ(director->missionTimer, 10.0f);

    // Also shows that the skip lasted for one step: the clock stayed at 10.0 before, and now goes
    // to 10.0 + kStep although it is the same director.
    stepFrom(GameStatus::INTRO_MISSION1_End, 10.0f);
    EXPECT_EQ(runsOf4, 1);
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_ANIMATION1_Begin);
    EXPECT_FLOAT_EQ(director->missionTimer, 10.0f + kStep);
}

TEST_F(Scene1ManagerTest, SlotsOfWaitingAndRedirectedStatesStayEmpty) {
    for (GameStatus s :
         {GameStatus::INTRO_MISSION1_Continue, GameStatus::GO_TO_SHOP_End, static_cast<GameStatus>(300)}) {
        // add refuses these states without failing, so find still gives null afterwards. The value
        // 300 covers a number that is not a named state.
        table.add(s, [](Scene1Manager&) {});
        EXPECT_EQ(table.find(s), nullptr);
    }
    EXPECT_TRUE(world.log.contains("DIRECTOR: state 3 INTRO_MISSION1_Continue never runs a handler"));
}

TEST_F(Scene1ManagerTest, ClockShowsHoursMinutesSecondsOfATimeSpan) {
    struct Case {
        float before;
        const char* shown; // after one step of 0.02 s
    };
    // Seconds are cut off, not rounded: 59.97 + 0.02 = 59.99 still shows 59, while 59.99 + 0.02 =
    // 60.01 shows a full minute. 3725.4 + 0.02 is 1 h, 2 min and 5.42 s, hence 01:02:05. In the
    // last case 86460.01 s is one day and 60.01 s, and the day is dropped.
    for (const Case& c : {Case{0.0f, "00:00:00"}, Case{59.97f, "00:00:59"}, Case{59.99f, "00:01:00"},
                          Case{59.9796f, "00:01:00"}, // 59.9996 s rounds to the next whole millisecond
                          Case{3599.99f, "01:00:00"}, Case{3600.0f + 120.0f + 5.4f, "01:02:05"},
                          Case{86400.0f + 59.99f, "00:01:00"}}) { // whole days are not shown
        SCOPED_TRACE(c.before);
        stepFrom(GameStatus::INTRO_MISSION1_Continue, c.before);
        EXPECT_EQ(clockLabel->text, c.shown);
    }
}

TEST_F(Scene1ManagerTest, FullPauseFreezesStateAndClockOverFrames) {
    director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    director->missionTimer = 5.0f;
    ASSERT_TRUE(director->callOperation("pauseFullGame"));
    // Runs whole frames instead of single physics steps, so the pause has to hold through the
    // normal frame loop.
    world.run(1.0);
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_Continue);
    EXPECT_FLOAT_EQ(director->missionTimer, 5.0f);

    ASSERT_TRUE(director->callOperation("unpauseFullGame"));
    world.run(0.5);
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_Continue);
    // Half a second of frames need not line up with the physics steps, so the tolerance lets the
    // clock be one step ahead or behind, but not two.
    EXPECT_NEAR(director->missionTimer, 5.5f, 1.5f * kStep);
}

TEST_F(Scene1ManagerTest, TheLastSetStateBeforeAStepWins) {
    HandlerSwap record4(table, GameStatus::INTRO_MISSION1_End, [](Scene1Manager&) { ++runsOf4; });
    HandlerSwap record85(table, GameStatus::MISSION8_COMPLETED_Begin, [](Scene1Manager&) { ++runsOf85; });
    director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    // The operations just write the state; handlers run in the step. The first write is replaced
    // before any step sees it, so the handler of state 85 never runs.
    ASSERT_TRUE(director->callOperation("setState_MISSION8_COMPLETED_Begin"));
    ASSERT_TRUE(director->callOperation("setState_INTRO_MISSION1_End"));
    world.steps(1);
    EXPECT_EQ(runsOf85, 0);
    EXPECT_EQ(runsOf4, 1);
}

TEST_F(Scene1ManagerTest, EachStateWriterWritesItsState) {
    // Mission 9's vehicles stop when the player's turn is set by its delayed call.
    auto& vehicles = world.scene().createObject("M9EnemyVechiclesCollection");
    auto& animator = vehicles.addComponent<platform::Animator>();
    director->M9EnemyVechiclesCollection = vehicles;

    struct Case {
        const char* operation;
        int state;
    };
    // The numbers are spelled out instead of taken from the enum, so renumbering a state makes
    // this test fail.
    for (const Case& c :
         {Case{"setState_INTRO_MISSION1_End", 4}, Case{"setState_INTRO_MISSION2_End", 19},
          Case{"setState_INTRO_MISSION3_End", 28}, Case{"setState_INTRO_MISSION4_WAVE1_End", 34},
          Case{"setState_INTRO_MISSION4_WAVE2_End", 40}, Case{"setState_INTRO_MISSION5_End", 61},
          Case{"setState_INTRO_MISSION6_End", 67}, Case{"setState_INTRO_MISSION7_End", 74},
          Case{"setState_INTRO_MISSION8_End", 83}, Case{"setState_INTRO_MISSION9_End", 92},
          Case{"setState_INTRO_MISSION10_End", 99}, Case{"setState_INTRO_MISSION1_ANIMATION1_End", 7},
          Case{"setState_MISSION8_COMPLETED_Begin", 85}, Case{"setState_PLAYER_CHOOSING_PLANE_Begin", 108},
          Case{"setState_ENEMY_CHOOSING_AI_Begin", 136},
          Case{"setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin", 53},
          Case{"setState_MISSION_UNIVERSAL_FAILED_Begin", 207},
          Case{"setState_MISSION_UNIVERSAL_FAILED_End", 209}}) {
        SCOPED_TRACE(c.operation);
        // Reset before each call, so an operation that writes nothing cannot pass on the state
        // left by the one before it.
        director->gameStatus = GameStatus::SCENE_STARTED;
        ASSERT_TRUE(director->callOperation(c.operation));
        EXPECT_EQ(static_cast<int>(director->gameStatus), c.state);
    }
    EXPECT_FALSE(animator.enabled());
}

TEST_F(Scene1ManagerTest, PauseGameDisablesTheSoundRegistryAndUnpauseFindsItAgain) {
    platform::Component& registry = frontend_test::addSoundRegistry(world.scene());
    director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    ASSERT_TRUE(director->callOperation("pauseGame"));
    EXPECT_FALSE(registry.enabled());
    world.steps(2); // the flow goes on
    // The clock is not set in this test, so the expected two ticks also rely on the fixture
    // leaving it at zero. Unlike the full pause, this one lets physics steps go on.
    EXPECT_FLOAT_EQ(director->missionTimer, 2 * kStep);
    ASSERT_TRUE(director->callOperation("unpauseGame"));
    EXPECT_TRUE(registry.enabled());
}

TEST_F(Scene1ManagerTest, OrbitPutsThePivotOnTheFocusAndTurnsItFiveDegreesPerSecond) {
    auto& pivot = world.scene().createObject("cameraRotationPivot");
    auto& orbitCam =
        world.scene().createObject("VcamRotate", &pivot.transform()).addComponent<platform::VirtualCamera>();
    auto& other = world.scene().createObject("vCam_Free").addComponent<platform::VirtualCamera>();
    // Puts another camera in front first, so that orbitCam can be live below only because
    // orbitCamera brought it forward.
    other.moveToTopOfPrioritySubqueue();
    auto& focus = world.scene().createObject("wreck");
    focus.transform().setPosition({30, 5, -12});
    director->cameraRotationPivot = pivot;

    // No world step is needed, as the method is called directly. Each call turns the pivot by 5 *
    // 0.02 = 0.1 degrees, so 50 calls make 5 degrees.
    for (int i = 0; i < 50; ++i)
        director->orbitCamera(focus);
    EXPECT_EQ(pivot.transform().position(), glm::vec3(30, 5, -12));
    EXPECT_TRUE(orbitCam.isLive());
    // One second of steps: 5 degrees about world up, forward turning towards +x.
    const glm::vec3 forward = pivot.transform().forward();
    // With x as the first argument, the angle is 0 when forward points along +z and grows towards
    // +x.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 5.0f, 1e-3f);
}

TEST_F(Scene1ManagerTest, ScoreAndMoneyAreStoredAtOnceAndMoneyNeverGoesBelowZero) {
    auto& moneyLabel = world.scene().createObject("playerMoneyText").addComponent<platform::Text>();
    director->playerMoneyText = moneyLabel;
    struct Case {
        int score, scoreAdded, scoreAfter;
        int money, moneyAdded, moneyAfter;
    };
    // Money is held within the range of int: 100 - 500 stops at 0, and 2147483600 + 1000 would
    // pass the largest int, so it stops at 2147483647. Score has no floor at zero, as 0 - 50 gives
    // -50.
    for (const Case& c : {Case{10, 150, 160, 100, -30, 70}, Case{0, -50, -50, 100, -500, 0},
                          Case{5, 0, 5, 2147483600, 1000, 2147483647}}) {
        SCOPED_TRACE(c.moneyAdded);
        director->inventoryPlayerScore = c.score;
        director->inventoryPlayerMoney = c.money;
        director->addPlayerScore(c.scoreAdded);
        director->addPlayerMoney(c.moneyAdded);
        EXPECT_EQ(director->inventoryPlayerScore, c.scoreAfter);
        EXPECT_EQ(director->inventoryPlayerMoney, c.moneyAfter);
        EXPECT_EQ(world.store().getInt("playerScore"), c.scoreAfter);
        EXPECT_EQ(world.store().getInt("playerMoney"), c.moneyAfter);
        // The values must be saved within the calls themselves, since no step or frame runs in
        // between.
        EXPECT_FALSE(world.store().hasUnsavedChanges());
        EXPECT_EQ(moneyLabel.text, std::to_string(c.moneyAfter));
    }
}

TEST_F(Scene1ManagerTest, ReportAndStateProbeReadTheDirector) {
    director->gameStatus = GameStatus::GO_TO_SHOP_Continue;
    director->missionTimer = 61.5f;
    director->inventoryPlayerMoney = 40;
    EXPECT_EQ(battle::currentStateName(*world.engine), "GO_TO_SHOP_Continue");
    const nlohmann::json report = battle::reportOf(*world.engine);
    EXPECT_EQ(report["gameStatus"]["number"], 205);
    EXPECT_EQ(report["gameStatus"]["name"], "GO_TO_SHOP_Continue");
    // 61.5 s is one minute and 1.5 s, with the half second cut off. No step has run since the
    // timer was set, so the report works from the field and not from the clock label.
    EXPECT_EQ(report["missionTime"], "00:01:01");
    EXPECT_EQ(report["inventory"]["inventoryPlayerMoney"], 40);

    world.scene().destroy(director->object());
    // One frame lets the destruction take effect. The fixture's director pointer is not reset, so
    // from here on the checks go through the engine alone.
    world.run(1.0 / 60);
    EXPECT_TRUE(battle::reportOf(*world.engine).is_null());
    EXPECT_EQ(battle::currentStateName(*world.engine), "");
}

} // namespace
