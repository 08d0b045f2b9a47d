// The jeep's and the tanks' numbered turns on the real battle scene: which clip and camera each
// turn takes, the unit's status moving on once per finished clip, and the last turn coming back on
// every later enemy turn by way of its building.

#include "battle/Scene1Manager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

using S = GameStatus;
using M = Scene1Manager;

// One row of a unit's turn table, in the order playTurn checks it: `begin` one step after the
// scenario, `wait` one step later, `end` when the clip's event fires, then `statusAfter` and
// `next` after one more step. The camera is a pointer to member, so a table can be built without a
// director and is applied to a live one as `m.*c.camera`.
struct TurnCase {
    S begin, wait, end;
    Ref<platform::VirtualCamera> M::*camera;
    const char* clip;
    int statusAfter; // the unit's status once the End has run
    S next;          // what the End writes
};

// Frames one at a time until the state is no longer `state`; false when it stays for maxSeconds.
bool runWhile(testing_support::TestWorld& world, const M& m, S state, double maxSeconds) {
    // The limit is counted in frames, 12.0 s being 720 of them. The state is looked at before each
    // frame, so one that has already changed returns true without moving the world on.
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0); ++frame) {
        if (m.gameStatus != state)
            return true;
        world.run(1.0 / 60.0);
    }
    // A change made by the very last frame is seen only here, since the loop checks before it runs
    // a frame.
    return m.gameStatus != state;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own battle scene
// and no turn progress left over from another.
struct GroundTurns : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1(world);
        // A fatal failure in SetUp keeps the test body from running, which is why the bodies
        // dereference `director` without checking it.
        ASSERT_TRUE(director);
    }
    // Picks the unit's turn through `scenario`, checks its start and plays the clip to its end event.
    using Status = int (*)(const M&);
    void playTurn(S scenario, const TurnCase& c, platform::Animator& animator, Status status) {
        M& m = *director;
        // Read before the scenario is written, so the later comparison covers Begin, the wait and
        // the clip together. On a repeated turn it can equal `statusAfter`: the jeep's seventh
        // turn starts and finishes at 5.
        const int before = status(m);
        m.gameStatus = scenario;
        // One step at a time, because each step moves the flow on by one state; running two at
        // once would pass over Begin before it could be checked.
        world.steps(1);
        ASSERT_EQ(m.gameStatus, c.begin);
        world.steps(1);
        ASSERT_EQ(m.gameStatus, c.wait);
        EXPECT_TRUE((m.*c.camera)->isLive());
        EXPECT_EQ(animator.currentStateName(), c.clip);
        // A repeated turn asks for the clip that is already current, so the name alone would not
        // show a restart; the time back at zero does.
        EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f) << "every turn starts its clip from the beginning";
        // runWhile returns after the first frame that leaves the wait, so the End state is still
        // standing and has not yet been handled when the next lines look at it.
        ASSERT_TRUE(runWhile(world, m, c.wait, 12.0)) << c.clip << " never reached its end event";
        EXPECT_EQ(m.gameStatus, c.end) << "the clip's end event writes its End state";
        EXPECT_EQ(status(m), before) << "the status moves only when the End runs";
        world.steps(1);
        EXPECT_EQ(status(m), c.statusAfter);
        EXPECT_EQ(m.gameStatus, c.next);
    }

    // Declared before `director` because members are destroyed in reverse order: the reference
    // goes first, then the world that holds the scene.
    testing_support::TestWorld world;
    Ref<M> director;
};

// The statuses are enumerations; the tables compare them as their numbers.
int jeepStatus(const M& m) {
    // The number equals the count of finished turns up to the last one that is kept: HOD5_done
    // reads as 5.
    return static_cast<int>(m.hammer1Status);
}
int tank1Status(const M& m) {
    return static_cast<int>(m.tank1Status);
}
int tank2Status(const M& m) {
    return static_cast<int>(m.tank2Status);
}

// Row n - 1 describes turn n. The sixth row leaves the status at 5, just as the fifth does, and
// that is what makes the sixth turn come again; it also hands over to the hotel instead of to the
// player's choice.
const TurnCase kJeep[] = {
    {S::ENEMY_HAMMER1_HOD1_Begin, S::ENEMY_HAMMER1_HOD1_Continue, S::ENEMY_HAMMER1_HOD1_End,
     &M::vCam_EnemyHammer1_1, "Hammer1 HOD1", 1, S::PLAYER_CHOOSING_PLANE_Begin},
    {S::ENEMY_HAMMER1_HOD2_Begin, S::ENEMY_HAMMER1_HOD2_Continue, S::ENEMY_HAMMER1_HOD2_End,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD2", 2, S::PLAYER_CHOOSING_PLANE_Begin},
    {S::ENEMY_HAMMER1_HOD3_Begin, S::ENEMY_HAMMER1_HOD3_Continue, S::ENEMY_HAMMER1_HOD3_End,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD3", 3, S::PLAYER_CHOOSING_PLANE_Begin},
    {S::ENEMY_HAMMER1_HOD4_Begin, S::ENEMY_HAMMER1_HOD4_Continue, S::ENEMY_HAMMER1_HOD4_End,
     &M::vCam_EnemyHammer1_4, "Hammer1 HOD4", 4, S::PLAYER_CHOOSING_PLANE_Begin},
    {S::ENEMY_HAMMER1_HOD5_Begin, S::ENEMY_HAMMER1_HOD5_Continue, S::ENEMY_HAMMER1_HOD5_End,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD5", 5, S::PLAYER_CHOOSING_PLANE_Begin},
    {S::ENEMY_HAMMER1_HOD6_Begin, S::ENEMY_HAMMER1_HOD6_Continue, S::ENEMY_HAMMER1_HOD6_End,
     &M::vCam_EnemyHammer1_6, "Hammer1 HOD6", 5, S::HOTEL_WAS_FIRED_BY_HAMMER1_begin},
};

TEST_F(GroundTurns, JeepPlaysItsSixTurnsThenRepeatsTheSixthAtTheHotel) {
    M& m = *director;
    m.inventoryCurrentMission = 1;
    m.enemyHammer1->setActive(true);
    auto* animator = m.enemyHammer1->getComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* pole = m.shlakBaum1->transform().find("pole")->object().getComponent<platform::Rigidbody>();
    for (int turn = 1; turn <= 8; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        // Turns 1 to 5 use rows 0 to 4, while turns 6, 7 and 8 all use row 5, the repeated drive.
        const TurnCase& c = kJeep[std::min(turn, 6) - 1];
        playTurn(S::ENEMY_HAMMER1_SCENARIO, c, *animator, jeepStatus);
        // Read after the turn's End has run: still kinematic after turns 1 and 2, free after turn
        // 3, and it must stay free through turn 8.
        EXPECT_EQ(pole->isKinematic, turn < 3) << "the third drive breaks the first barrier";
        if (turn < 6)
            continue;
        world.steps(1); // the hotel takes the hit and waits 2 s for the player's turn
        EXPECT_EQ(m.gameStatus, S::HOTEL_WAS_FIRED_BY_HAMMER1_Continue);
        // Each repeat adds one hit, so turns 6, 7 and 8 give counts of 1, 2 and 3.
        EXPECT_EQ(m.hotelWasShootedCount, turn - 5);
        // Lets the hotel's wait run out, with half a second to spare, before the next pass writes
        // a new scenario over the state.
        EXPECT_TRUE(runWhile(world, m, S::HOTEL_WAS_FIRED_BY_HAMMER1_Continue, 2.5));
    }
    EXPECT_EQ(m.hammer1Status, battle::HAMMER1Status::HOD5_done);
}

TEST_F(GroundTurns, TanksKeepTheirOwnProgressAndRepeatTheirLastTurns) {
    M& m = *director;
    m.inventoryCurrentMission = 3;
    m.enemyTank1->setActive(true);
    m.enemyTank2->setActive(true);
    auto* tank1 = m.enemyTank1->getComponent<platform::Animator>();
    auto* tank2 = m.enemyTank2->getComponent<platform::Animator>();
    ASSERT_NE(tank1, nullptr);
    ASSERT_NE(tank2, nullptr);
    // The fourth turn's End does move the status to 4, unlike the last turns of the jeep and of
    // tank 2. The church step that follows sets it back to HOD3_done, so `statusAfter` holds only
    // until that step.
    const TurnCase t1[] = {
        {S::ENEMY_TANK1_HOD1_Begin, S::ENEMY_TANK1_HOD1_Continue, S::ENEMY_TANK1_HOD1_End,
         &M::vCam_EnemyTank1_1, "Tank1 HOD1", 1, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK1_HOD2_Begin, S::ENEMY_TANK1_HOD2_Continue, S::ENEMY_TANK1_HOD2_End,
         &M::vCam_EnemyTank1_2, "Tank1 HOD2", 2, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK1_HOD3_Begin, S::ENEMY_TANK1_HOD3_Continue, S::ENEMY_TANK1_HOD3_End,
         &M::vCam_EnemyTank1_2, "Tank1 HOD3", 3, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK1_HOD4_Begin, S::ENEMY_TANK1_HOD4_Continue, S::ENEMY_TANK1_HOD4_End,
         &M::vCam_EnemyTank1_3, "Tank1 HOD4", 4, S::CHURCH_WAS_FIRED_BY_TANK_begin},
    };
    // Here the fifth turn leaves the status at 4, so nothing has to be set back for it to be
    // picked again.
    const TurnCase t2[] = {
        {S::ENEMY_TANK2_HOD1_Begin, S::ENEMY_TANK2_HOD1_Continue, S::ENEMY_TANK2_HOD1_End,
         &M::vCam_EnemyTank2_1, "Tank2 HOD1", 1, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK2_HOD2_Begin, S::ENEMY_TANK2_HOD2_Continue, S::ENEMY_TANK2_HOD2_End,
         &M::vCam_EnemyTank2_2, "Tank2 HOD2", 2, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK2_HOD3_Begin, S::ENEMY_TANK2_HOD3_Continue, S::ENEMY_TANK2_HOD3_End,
         &M::vCam_EnemyTank2_3, "Tank2 HOD3", 3, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK2_HOD4_Begin, S::ENEMY_TANK2_HOD4_Continue, S::ENEMY_TANK2_HOD4_End,
         &M::vCam_EnemyTank2_4, "Tank2 HOD4", 4, S::PLAYER_CHOOSING_PLANE_Begin},
        {S::ENEMY_TANK2_HOD5_Begin, S::ENEMY_TANK2_HOD5_Continue, S::ENEMY_TANK2_HOD5_End,
         &M::vCam_EnemyTank2_4, "Tank2 HOD5", 4, S::DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin},
    };
    // Interleaved as a random pick might: each tank resumes where it stopped.
    const int order[] = {1, 2, 2, 1, 1, 2, 1, 2, 1, 2, 2};
    // Indexed by tank number, so slot 0 is unused. The order above gives tank 1 five turns and
    // tank 2 six, so each plays its last turn twice, which is where the two hits on each building
    // at the end come from.
    int turnsOf[3] = {0, 0, 0};
    for (const int tank : order) {
        const int turn = ++turnsOf[tank];
        SCOPED_TRACE("tank " + std::to_string(tank) + " turn " + std::to_string(turn));
        if (tank == 1) {
            playTurn(S::ENEMY_TANK1_SCENARIO, t1[std::min(turn, 4) - 1], *tank1, tank1Status);
        } else {
            playTurn(S::ENEMY_TANK2_SCENARIO, t2[std::min(turn, 5) - 1], *tank2, tank2Status);
        }
        const bool last = tank == 1 ? turn >= 4 : turn >= 5;
        if (!last)
            continue;
        world.steps(1); // the building takes the hit; the player's turn follows 3 s later
        const S wait =
            tank == 1 ? S::CHURCH_WAS_FIRED_BY_TANK_Continue : S::DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue;
        EXPECT_EQ(m.gameStatus, wait);
        if (tank == 1) {
            EXPECT_EQ(m.tank1Status, battle::TANK1Status::HOD3_done) << "so that the fourth turn comes again";
        } else {
            EXPECT_EQ(m.tank2Status, battle::TANK2Status::HOD4_done) << "so that the fifth turn comes again";
        }
        EXPECT_TRUE(runWhile(world, m, wait, 3.5));
    }
    EXPECT_EQ(m.churchWasShootedCount, 2);
    EXPECT_EQ(m.domPomeshekaWasShootedCount, 2);
}

TEST_F(GroundTurns, ATurnWhoseClipCannotPlayPassesInsteadOfWaitingForever) {
    M& m = *director;
    m.inventoryCurrentMission = 1;
    m.enemyHammer1->setActive(true);
    // The unit itself stays active and only its animator is off, so the clip's end event cannot
    // arrive to move the state out of the wait.
    m.enemyHammer1->getComponent<platform::Animator>()->setEnabled(false);
    m.gameStatus = S::ENEMY_HAMMER1_SCENARIO;
    // Three steps are far too short for a clip, so the status can have moved on only by the turn
    // being passed over. The check below rules out the wait alone and leaves open which state
    // follows.
    world.steps(3);
    EXPECT_EQ(m.hammer1Status, battle::HAMMER1Status::HOD1_done);
    EXPECT_NE(m.gameStatus, S::ENEMY_HAMMER1_HOD1_Continue);
}

} // namespace
