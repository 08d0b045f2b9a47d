// Plane contacts, crashes and pauses on the real battle scene. Contacts are delivered straight to
// the plane components with a made-up other object, so each rule is tested by the name it reads.

#include "battle/Scene1Manager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Physics.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/PlayerPlane1Manager.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Delivers contacts to player and enemy plane components on a started duel scene, calls the
// director's pause and unpause methods, and reads most results back from the director's
// gameStatus. SetUp puts plane1 in flight with both planes in the player's list. The touch helper
// calls onCollisionEnter directly, so a contact's result can be checked on the next line, while
// tests of handlers and falling wrecks also run world steps. Since the state before a contact
// helps decide its outcome, tests write gameStatus by hand first. The world is declared before the
// references into it and is therefore destroyed after them.
struct Contacts : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1Duel(world);
        ASSERT_TRUE(director);
        plane1 = world.scene().find("PlayerPlane1");
        plane2 = world.scene().find("PlayerPlane2");
        ASSERT_TRUE(plane1 && plane2);
        director->PlayerCharecters = {plane1, plane2};
        director->activePlayerPlane = plane1;
        director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
    }
    // The component pointer is dereferenced unchecked, so the plane passed in must carry a
    // PlayerPlane1Manager.
    turns::PlayerPlane1Manager& manager(const Ref<SceneObject>& p) {
        return *p->getComponent<turns::PlayerPlane1Manager>();
    }
    // The plane touches a new object of that name.
    void touch(platform::Component& receiver, const std::string& otherName) {
        // Only gameObject is filled in, as the rules under test go by the other object's name. The
        // new object stays in the scene, so touching the same name twice leaves two objects of
        // that name.
        platform::Collision c;
        c.gameObject = world.scene().createObject(otherName);
        receiver.onCollisionEnter(c);
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    Ref<SceneObject> plane1, plane2;
};

TEST_F(Contacts, PlayerPlaneRulesByTheOtherName) {
    struct Case {
        const char* other;
        GameStatus expected; // PLAYER_PLANE_MOVE_Continue: the contact was ignored
        bool crashed;
    };
    const Case cases[] = {
        {"Bomb(Clone)", GameStatus::PLAYER_PLANE_MOVE_Continue, false},
        {"M5enemyPlane1", GameStatus::PLAYER_PLANE_MOVE_Continue, false},
        {"PlayerPlane2", GameStatus::PLAYER_PLANE_MOVE_Continue, false},
        {"propeller", GameStatus::PLAYER_PLANE_MOVE_Continue, false},
        {"House", GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin, true},
        {"ElectricalPole", GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin, true},
        {"Terrain", GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Begin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        auto& m = manager(plane1);
        // A crash leaves these flags set on the same component. Without the reset, the House row
        // would make the guard swallow the ElectricalPole row that follows it.
        m.isCollisionTrigger = m.isCollisionTrigger_Ground = m.planeIsCrashed = false;
        director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
        // No physics step runs between the contact and the checks, so the state must be written
        // inside the contact call itself.
        touch(m, c.other);
        EXPECT_EQ(director->gameStatus, c.expected);
        EXPECT_EQ(m.planeIsCrashed, c.crashed);
        EXPECT_EQ(m.isCollisionTrigger, c.crashed);
        if (c.crashed) {
            EXPECT_EQ(director->m_focusedObject, plane1);
        }
    }
    // The effect belongs to a child of the plane and is read after the last row, so it must still
    // be playing once the Terrain crash has been handled too.
    auto* spark =
        plane1->transform().find("ElectricitySphere")->object().getComponent<platform::ParticleEffect>();
    EXPECT_TRUE(spark->isPlaying());
}

TEST_F(Contacts, ObstacleFirstCrashesOnceThenTheWreckOnTheTerrainGives133) {
    auto& m = manager(plane1);
    touch(m, "House");
    ASSERT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin);
    // Moving the state on by hand makes a second crash visible: it would write the begin state
    // again, while an ignored contact leaves Continue in place.
    director->gameStatus = GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_Continue;
    touch(m, "Church"); // the guard: no second crash
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_Continue);
    // Terrain gets past the guard that stopped Church, because the first ground contact has its
    // own flag, isCollisionTrigger_Ground. A plane that hit a house can thus still reach the
    // ground state.
    touch(m, "Terrain");
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Begin);
    EXPECT_TRUE(m.isCollisionTrigger_Ground);
    director->gameStatus = GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Continue;
    touch(m, "Terrain"); // on the ground already: counts as an obstacle, which the guard stops
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Continue);
}

TEST_F(Contacts, WreckOnTheGroundRemovesThePlaneAndHandsOverAfterFiveSeconds) {
    touch(manager(plane1), "Terrain");
    // The contact only writes the Begin state. This one step runs its handler, which takes the
    // plane off the list, turns gravity on and moves to Continue.
    world.steps(1);
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Continue);
    EXPECT_EQ(director->PlayerCharecters, std::vector<Ref<SceneObject>>{plane2});
    EXPECT_TRUE(plane1->getComponent<platform::Rigidbody>()->useGravity);
    EXPECT_EQ(plane1->transform().find("propeller"), nullptr) << "the propeller stays on the wreck";
    // Half a second more than the five-second wait leaves room for step rounding. The check asks
    // only that the state was left, not which one follows.
    world.run(5.5);
    EXPECT_NE(director->gameStatus, GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Continue);
}

// Here plane2 touches the ground while plane1 is the active plane. With plane1 still on the list
// the turn goes to the enemy; with plane2 alone on it the mission fails. Both states are written
// at once, without the ground state and its wait.
TEST_F(Contacts, InactivePlaneOnTheTerrainIsLostAtOnce) {
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "last plane" : "planes left");
        // The framework has already run SetUp once. It is called again because the first row
        // leaves plane2 crashed and off the list, which would spoil the second row.
        SetUp();
        director->activePlayerPlane = plane1;
        if (last)
            director->PlayerCharecters = {plane2};
        auto& m = manager(plane2);
        touch(m, "Terrain");
        EXPECT_EQ(director->gameStatus,
                  last ? GameStatus::MISSION_UNIVERSAL_FAILED_Begin : GameStatus::ENEMY_CHOOSING_AI_Begin);
        EXPECT_EQ(std::count(director->PlayerCharecters.begin(), director->PlayerCharecters.end(), plane2),
                  0);
        EXPECT_TRUE(m.isCollisionTrigger);
        EXPECT_TRUE(m.planeIsCrashed);
        EXPECT_TRUE(plane2->getComponent<platform::Rigidbody>()->useGravity);
    }
}

TEST_F(Contacts, RocketHitOnAnEnemyPaysOnceAndItsGroundContactOnlyAfterAHit) {
    SceneObject& enemy = world.scene().createObject("EnemyPlaneTest");
    enemy.addComponent<platform::Rigidbody>().useGravity = false;
    auto& e = enemy.addComponent<turns::EnemyPlaneManager>();
    // The enemy's rules depend on the director's state and pay into its inventory, so the link is
    // set before the first contact.
    e.scm = director;
    // Remembering the starting amounts lets the payment be checked as a difference, whatever the
    // level starts with.
    const int money = director->inventoryPlayerMoney, score = director->inventoryPlayerScore;
    director->gameStatus = GameStatus::ENEMY_PLANE_MOVE_Continue;
    touch(e, "Rocket(Clone)"); // in its own flight it passes through everything
    EXPECT_FALSE(e.planeIsCrashed);
    director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
    touch(e, "Terrain");
    EXPECT_FALSE(e.isCollisionTrigger_Ground) << "terrain alone never harms an enemy";
    // Two hits in a row must pay for one: 50 money and 200 score in total, not 100 and 400.
    touch(e, "Rocket(Clone)");
    touch(e, "Rocket(Clone)");
    EXPECT_TRUE(e.planeIsCrashed);
    EXPECT_EQ(director->inventoryPlayerMoney, money + 50);
    EXPECT_EQ(director->inventoryPlayerScore, score + 200);
    EXPECT_TRUE(enemy.getComponent<platform::Rigidbody>()->useGravity);
    touch(e, "Terrain");
    EXPECT_TRUE(e.isCollisionTrigger_Ground);
    EXPECT_TRUE(e.stopPropeller);
}

// A rocket kill is watched from the plane's own kill camera, which follows the wreck to the ground,
// for every enemy plane of every mission.
TEST_F(Contacts, EveryEnemyPlaneIsWatchedFallingFromItsKillCamera) {
    std::vector<turns::EnemyPlaneManager*> enemies =
        world.scene().findObjectsOfType<turns::EnemyPlaneManager>(true);
    // The lower bound also keeps the loop below from passing on an empty list.
    ASSERT_GE(enemies.size(), 18u) << "missions 5, 6, 8 and 10";
    for (turns::EnemyPlaneManager* e : enemies) {
        SCOPED_TRACE(e->object().name());
        ASSERT_TRUE(e->vCam) << "no kill camera";
        EXPECT_NE(e->vCam->object().name(), "VCamFollowRocket");
    }
    Ref<SceneObject> enemy = world.scene().find("M5enemyPlane2");
    ASSERT_TRUE(enemy);
    auto& e = *enemy->getComponent<turns::EnemyPlaneManager>();
    // The player's plane flew into the enemy's trail and waits, paused, while the rocket flies.
    director->rb = plane1->getComponent<platform::Rigidbody>();
    // The flag is set directly instead of through pause_Player_Plane, so no state, velocity or
    // camera is stored for a later resume.
    director->playerPlaneIsPaused = true;
    touch(e, "RocketRed1(Clone)");
    ASSERT_TRUE(e.planeIsCrashed);
    // One second gives the kill camera time to go live and the wreck time to drop more than one
    // unit below flight height, which is checked below.
    world.run(1.0);
    const Ref<platform::VirtualCamera> live = world.engine->cameras().liveCamera();
    ASSERT_EQ(live, e.vCam) << world.engine->cameras().liveCameraName();
    EXPECT_EQ(live->follow, enemy);
    EXPECT_EQ(live->lookAt, enemy);
    // The wreck has fallen but is still in the middle of the picture.
    const glm::vec3 seen =
        world.engine->cameras().mainCamera()->worldToScreenPoint(enemy->transform().position());
    EXPECT_LT(enemy->transform().position().y, director->playerPlanesAirHeight - 1.0f);
    // The tolerance is a fifth of the screen either side of the middle, so the wreck must lie
    // between 30% and 70% of the width, and likewise of the height.
    EXPECT_NEAR(seen.x, world.engine->screenWidth() * 0.5f, world.engine->screenWidth() * 0.2f);
    EXPECT_NEAR(seen.y, world.engine->screenHeight() * 0.5f, world.engine->screenHeight() * 0.2f);
    // A point behind the camera can also project near the middle of the screen, so the depth has
    // to be checked separately.
    EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
}

TEST_F(Contacts, PauseRemembersAndUnpauseRestoresTheLastPause) {
    SceneObject& enemy = world.scene().createObject("EnemyPlaneTest");
    enemy.addComponent<platform::Rigidbody>().useGravity = false;
    director->activeEnemyPlane = enemy;
    auto* playerBody = plane1->getComponent<platform::Rigidbody>();
    auto* enemyBody = enemy.getComponent<platform::Rigidbody>();

    playerBody->setVelocity({3, 0, 4});
    // The camera is made live before the pause because the pause stores whichever one is live at
    // that moment.
    director->vCam_PlayerPlane1->moveToTopOfPrioritySubqueue();
    director->pause_Player_Plane();
    EXPECT_TRUE(director->playerPlaneIsPaused);
    EXPECT_EQ(playerBody->velocity(), glm::vec3(0));
    director->unpause_Player_Plane();
    EXPECT_EQ(playerBody->velocity(), glm::vec3(3, 0, 4));
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_MOVE_Continue);
    EXPECT_FLOAT_EQ(plane1->transform().position().y, director->playerPlanesAirHeight);
    EXPECT_FALSE(director->playerPlaneIsPaused);

    // A second pause before the first is resumed overwrites state, velocity and camera.
    director->pause_Player_Plane();
    director->gameStatus = GameStatus::ENEMY_PLANE_MOVE_Continue;
    enemyBody->setVelocity({1, 0, 2});
    director->vCam_Free->moveToTopOfPrioritySubqueue();
    director->pause_Enemy_Plane();
    // Camera and state are changed after the pause so that a restore shows. Both sides share one
    // stored set: the player's plane comes back with the enemy's velocity (1, 0, 2), the enemy's
    // flight state and vCam_Free, not with its own (3, 0, 4).
    director->vCam_PlayerPlane2->moveToTopOfPrioritySubqueue();
    director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Begin;
    director->unpause_Player_Plane();
    EXPECT_EQ(playerBody->velocity(), glm::vec3(1, 0, 2));
    EXPECT_EQ(director->gameStatus, GameStatus::ENEMY_PLANE_MOVE_Continue);
    EXPECT_EQ(world.engine->cameras().liveCamera(), director->vCam_Free);
}

TEST_F(Contacts, PauseWithoutAPlaneOnlyLogsAndUnpauseHandsTheTurnOver) {
    director->activePlayerPlane.reset();
    director->pause_Player_Plane();
    EXPECT_FALSE(director->playerPlaneIsPaused);
    director->unpause_Player_Plane();
    EXPECT_EQ(director->gameStatus, GameStatus::ENEMY_CHOOSING_AI_Begin);
    // No enemy plane was ever made active in this test, so this is the mirror case: the turn goes
    // to the player.
    director->unpause_Enemy_Plane();
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Begin);
}

// The rocket that downs the last enemy resumes the paused flight 5 s later; by then the wreck's
// ground contact may have completed the mission, and the resume must not take the flow back.
TEST_F(Contacts, UnpauseAfterTheMissionIsCompletedLeavesTheCompletionAlone) {
    SceneObject& enemy = world.scene().createObject("EnemyPlaneTest");
    enemy.addComponent<platform::Rigidbody>().useGravity = false;
    director->activeEnemyPlane = enemy;
    for (const bool playerSide : {true, false}) {
        director->gameStatus =
            playerSide ? GameStatus::PLAYER_PLANE_MOVE_Continue : GameStatus::ENEMY_PLANE_MOVE_Continue;
        if (playerSide)
            director->pause_Player_Plane();
        else
            director->pause_Enemy_Plane();
        // The completion comes after the pause, so the stored state and camera are out of date.
        // Restoring either would show up as a change from the values set here.
        director->missionComleted = true;
        director->gameStatus = GameStatus::MISSION9_COMPLETED_Continue;
        director->vCam_Free->moveToTopOfPrioritySubqueue();
        if (playerSide)
            director->unpause_Player_Plane();
        else
            director->unpause_Enemy_Plane();
        EXPECT_EQ(director->gameStatus, GameStatus::MISSION9_COMPLETED_Continue) << playerSide;
        EXPECT_EQ(world.engine->cameras().liveCamera(), director->vCam_Free) << playerSide;
        // The resume still clears the pause flags, although it leaves state and camera alone.
        EXPECT_FALSE(director->playerPlaneIsPaused || director->enemyPlaneIsPaused) << playerSide;
        // The flag is cleared so that the second row pauses in a mission that is still running.
        director->missionComleted = false;
    }
    // Without a plane to resume the same holds.
    director->activePlayerPlane.reset();
    // The state is still the completed one from the loop. With this flag unset, the same call
    // without a plane would start the enemy's turn, as the test before this one shows.
    director->missionComleted = true;
    director->unpause_Player_Plane();
    EXPECT_EQ(director->gameStatus, GameStatus::MISSION9_COMPLETED_Continue);
}

} // namespace
