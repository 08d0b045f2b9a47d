/*
 * Tests how checkIfMissionEnd tells a mission that goes on from one that is won or lost, with a
 * director built by hand instead of the loaded battle scene. Each test sets the mission number,
 * the two sides' lists and the targets' isDead flags, calls the check directly and reads back its
 * result and the state it left. The engine is not stepped in between, so nothing moves the state
 * on before it is read. One director serves several calls within a test, so whatever a call leaves
 * behind must be reset by hand, unless its survival is the point.
 */
#include "battle/BattleTypes.h"
#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"
#include "platform/internal/SceneInternals.h"
#include "support/DirectorLabels.h"
#include "support/TestWorld.h"
#include "units/M5RiverBoat.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"
#include "units/Tank2Manager.h"
#include "units/UnitTypes.h"

#include <gtest/gtest.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

class MissionEndCheckTest : public ::testing::Test {
protected:
    // Types are registered before any object is made, and the labels are in place before the
    // director's pending start runs. The cameras, tanks and opening status come after that start,
    // so it cannot overwrite them.
    MissionEndCheckTest() {
        battle::registerBattleTypes();
        units::registerUnitTypes();
        director = &world.scene().createObject(Scene1Manager::kObjectName).addComponent<Scene1Manager>();
        testing_support::giveDirectorLabels(*director);
        platform::SceneInternals::runPendingStarts(world.scene());
        otherCamera = &world.scene().createObject("vCam_Other").addComponent<platform::VirtualCamera>();
        director->vCam_Free = world.scene().createObject("vCam_Free").addComponent<platform::VirtualCamera>();
        // With the other camera in front, the free camera can be live later only if the check
        // itself brought it forward.
        otherCamera->moveToTopOfPrioritySubqueue();
        boat = &world.scene().createObject("M5Boat").addComponent<units::M5RiverBoat>();
        // Looping over the addresses of the three fields fills them in place. The managers are
        // also kept as plain pointers so that tests can flip their flags.
        for (auto* slot : {&director->M6enemyTank1, &director->M6enemyTank2, &director->M6enemyTank3}) {
            SceneObject& tank = world.scene().createObject("M6Tank");
            tanks.push_back(&tank.addComponent<units::Tank2Manager>());
            *slot = Ref<SceneObject>(&tank);
        }
        // A neutral marker: no outcome of the check uses this status, so finding it unchanged
        // proves that the check left it alone.
        director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    }

    // Rebuilds both lists with one bare object or none per side. Objects from earlier calls stay
    // in the scene but are no longer listed.
    void setSides(bool enemiesLeft, bool playersLeft) {
        director->EnemyCharecters.clear();
        director->PlayerCharecters.clear();
        if (enemiesLeft)
            director->EnemyCharecters.push_back(Ref<SceneObject>(&world.scene().createObject("Enemy")));
        if (playersLeft)
            director->PlayerCharecters.push_back(
                Ref<SceneObject>(&world.scene().createObject("PlayerPlane1")));
    }

    // The mission 8 unit `name` with the two managers' flags (a missing manager when null).
    void addM8Unit(const char* name, const bool* barrelDead, const bool* truckDead) {
        // A null flag leaves the manager off altogether, which differs from a manager whose flag
        // is false. Units pile up in the list, so a later check in the same test still sees the
        // earlier ones.
        SceneObject& unit = world.scene().createObject(name);
        if (barrelDead)
            unit.addComponent<units::M8BarrelsManager>().isDead = *barrelDead;
        if (truckDead)
            unit.addComponent<units::M8TruckManager>().isDead = *truckDead;
        director->M8EnemyUnits.push_back(Ref<SceneObject>(&unit));
    }

    bool freeCameraLive() {
        // No frame runs here to pick the live camera, so the choice is forced with a step of zero
        // time.
        world.engine->cameras().resolve(0.0f);
        return world.engine->cameras().liveCamera() == director->vCam_Free;
    }

    testing_support::TestWorld world;
    // The scene inside the world owns what these pointers refer to; they are good only as long as
    // it lives.
    Scene1Manager* director = nullptr;
    platform::VirtualCamera* otherCamera = nullptr;
    units::M5RiverBoat* boat = nullptr;
    std::vector<units::Tank2Manager*> tanks;
};

TEST_F(MissionEndCheckTest, EachMissionEndsOnItsOwnRule) {
    constexpr GameStatus kGoesOn = GameStatus::INTRO_MISSION1_Continue; // untouched while the mission goes on
    struct Case {
        int mission;
        bool enemiesLeft, playersLeft;
        bool targetsDead; // mission 5's boat, every mission 6 tank
        // True for a loss as well as a win; the completed field tells the two apart.
        bool ends;
        GameStatus state;
        bool completed;
        bool freeCamera; // the victory shows the free camera
    };
    // The target flags are set for every row, whatever the mission, so the mission 1 row also
    // shows that dead targets elsewhere do not end it. Mission 9 with both sides empty is a win,
    // while mission 2 with both sides empty is a loss.
    const Case cases[] = {
        {5, false, true, false, false, kGoesOn, false, false}, // boat still afloat
        {5, true, true, true, false, kGoesOn, false, false},   // boat sunk, planes left
        {5, false, true, true, true, GameStatus::MISSION5_COMPLETED_Begin, true, true},
        {5, true, false, true, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        {6, false, true, false, false, kGoesOn, false, false},
        {6, false, false, true, true, GameStatus::MISSION6_COMPLETED_Begin, true,
         true}, // the win is tested first
        {6, true, false, false, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        {9, false, false, false, true, GameStatus::MISSION9_COMPLETED_Begin, true, true},
        {9, true, true, false, false, kGoesOn, false, false},
        {9, true, false, false, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        // Mission 3 is won when its last tank leaves the list, however it was destroyed.
        {3, false, true, false, true, GameStatus::MISSION3_COMPLETED_Begin, true, false},
        // Missions won elsewhere: here only the loss of every plane ends them.
        {1, false, true, true, false, kGoesOn, false, false},
        {2, false, false, true, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        {3, true, false, false, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        {4, false, true, false, false, kGoesOn, false, false},
        {7, true, false, true, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
        {10, false, true, true, false, kGoesOn, false, false},
        {10, false, false, false, true, GameStatus::MISSION_UNIVERSAL_FAILED_Begin, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " enemies " << c.enemiesLeft
                                        << " players " << c.playersLeft << " targets dead " << c.targetsDead);
        // Undo the previous row: without this a win would leave its status, its completed flag and
        // the free camera in front for the next one.
        director->inventoryCurrentMission = c.mission;
        director->gameStatus = kGoesOn;
        director->missionComleted = false;
        otherCamera->moveToTopOfPrioritySubqueue();
        setSides(c.enemiesLeft, c.playersLeft);
        boat->isDead = c.targetsDead;
        for (auto* tank : tanks)
            tank->isDead = c.targetsDead;

        EXPECT_EQ(director->checkIfMissionEnd(), c.ends);
        EXPECT_EQ(director->gameStatus, c.state);
        EXPECT_EQ(director->missionComleted, c.completed);
        EXPECT_EQ(freeCameraLive(), c.freeCamera);
    }
}

TEST_F(MissionEndCheckTest, MissionSixBonusNeedsEveryPlaneDownBeforeAnyTank) {
    director->inventoryCurrentMission = 6;
    setSides(true, true);
    // The tank falls while enemy planes are still listed. Clearing the planes afterwards does not
    // earn the bonus, because a tank is already dead at that call.
    tanks[0]->isDead = true; // a tank first: the bonus is lost
    EXPECT_FALSE(director->checkIfMissionEnd());
    setSides(false, true);
    EXPECT_FALSE(director->checkIfMissionEnd());
    EXPECT_FALSE(director->M6DoReward);

    // The loss is not remembered: with the tank alive again, the next call grants the bonus, so
    // the same director can serve the second half.
    tanks[0]->isDead = false; // planes first: earned, and kept once tanks start to fall
    EXPECT_FALSE(director->checkIfMissionEnd());
    EXPECT_TRUE(director->M6DoReward);
    // Two of three tanks down is not enough; the third ends the mission, and the bonus flag
    // outlasts all of them.
    tanks[0]->isDead = tanks[1]->isDead = true;
    EXPECT_FALSE(director->checkIfMissionEnd());
    tanks[2]->isDead = true;
    EXPECT_TRUE(director->checkIfMissionEnd());
    EXPECT_EQ(director->gameStatus, GameStatus::MISSION6_COMPLETED_Begin);
    EXPECT_TRUE(director->M6DoReward);
}

TEST_F(MissionEndCheckTest, MissionEightAsksBarrelsAndTrucksByNameAndIgnoresThePlayersLosses) {
    const bool dead = true, alive = false;
    director->inventoryCurrentMission = 8;
    setSides(true, false); // no player plane left: not a loss in mission 8

    EXPECT_TRUE(director->checkIfMissionEnd()); // an empty list counts as all dead
    EXPECT_EQ(director->gameStatus, GameStatus::MISSION8_PLANT_EXPLOSE_Begin);
    EXPECT_TRUE(director->missionComleted);
    EXPECT_FALSE(freeCameraLive());

    // Only the status is reset. missionComleted stays set from the first call, yet the calls below
    // still judge by the units.
    director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    // The two flags of each unit are opposed, so the check passes only if it asks the right
    // manager for each name.
    addM8Unit("FuelBARREL_1", &dead, &alive); // a barrel by its name in any case: its barrel flag counts
    addM8Unit("Truck_1", &alive, &dead);      // anything else: its truck flag counts
    EXPECT_TRUE(director->checkIfMissionEnd());

    director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
    // Its truck flag says dead but is not used as a substitute, and this one unit holds the
    // mission open although the other two are dead.
    addM8Unit("barrel_2", nullptr, &dead); // a barrel without its barrel manager is not counted dead
    EXPECT_FALSE(director->checkIfMissionEnd());
    EXPECT_EQ(director->gameStatus, GameStatus::INTRO_MISSION1_Continue);
}

} // namespace
