// Mission 4's airport defence on the real battle scene: aiming by dragging (also at the screen's
// edges), the missile's launch button, the lightning with and without charges, the three drone
// spawners, what the airfield's trigger lets in, and what a downed drone pays in which mission.

#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/DronePropellers.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <set>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

constexpr float kStep = platform::Time::kFixedDeltaTime;

// Level1 in mission 4 with wave 1 set up (panels, marker, turret camera) but held in a waiting
// state, so that only what a test calls moves anything.
struct AirportDefence : ::testing::Test {
    void SetUp() override {
        savedWaves = frontend::AudioManager::M4WavesCompleted;
        savedBullets = frontend::AudioManager::M4BulletsUsedForBonus;
        frontend::AudioManager::M4WavesCompleted = 0;
        world.store().setInt(progression::kCurrentMission, 4);
        world.store().setString(progression::kPlayerRank, "Rookie");
        m = testing_support::startLevel1(world);
        ASSERT_TRUE(m);
        world.steps(3);
        m->setState_INTRO_MISSION4_WAVE1_End();
        world.steps(2);
        ASSERT_EQ(m->gameStatus, GameStatus::MISSION4_WAVE1_Continue);
        m->cancelInvoke("M4Wave1DroneInstantiate"); // drones only where a test sends them
        hold();
        world.run(0.05); // the turret camera goes live
    }
    void TearDown() override {
        frontend::AudioManager::M4WavesCompleted = savedWaves;
        frontend::AudioManager::M4BulletsUsedForBonus = savedBullets;
    }
    void hold() { m->gameStatus = GameStatus::INTRO_MISSION4_WAVE1_Continue; } // waits, runs nothing

    // One moving touch from `from` to `to`, seen by the aiming as a physics step would see it.
    void drag(glm::vec2 from, glm::vec2 to) {
        platform::Input& input = world.engine->input();
        input.pointerDown(0, from);
        input.beginStep();
        m->M4TurretsManager(); // pressed, not moving: nothing moves
        input.endStep();
        input.pointerMoved(0, to);
        input.beginStep();
        m->M4TurretsManager();
        input.endStep();
        input.pointerUp(0, to);
        input.beginStep();
        input.endStep();
    }
    SceneObject& spawnDroneAt(const glm::vec3& at) {
        SceneObject& d = world.scene().instantiate(*m->drone1Red, at, glm::identity<glm::quat>());
        d.setActive(true);
        return d;
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> m;
    int savedWaves = 0;
    int savedBullets = 0;
};

// ---- aiming ----------------------------------------------------------------------------------------

// The drag is measured in the world 100 m in front of the camera, so the same swipe moves the
// marker alike at the middle, the edges and the corners of the screen, in the swipe's direction.
TEST_F(AirportDefence, ADragMovesTheGunsMarkerAlikeUpToTheScreensEdges) {
    Ref<platform::Camera> camera = platform::Camera::main(*world.engine);
    ASSERT_TRUE(camera);
    const glm::vec2 size(static_cast<float>(world.engine->screenWidth()),
                         static_cast<float>(world.engine->screenHeight()));
    const glm::vec2 swipe(30, -12);
    const glm::vec2 ends[] = {size * 0.5f,       {0, 0}, size, {0, size.y}, {size.x, 0}, {0, size.y * 0.5f},
                              {size.x * 0.5f, 0}};
    const glm::vec3 home = m->M4TurretAim->transform().position();
    const glm::vec3 missileAim = m->M4MissileAim->transform().position();
    std::optional<float> length;
    for (const glm::vec2& end : ends) {
        SCOPED_TRACE(testing::Message() << "drag ending at " << end.x << "," << end.y);
        m->M4TurretAim->transform().setPosition(home);
        const glm::vec3 expected =
            (camera->screenToWorldPoint({end, 100.0f}) - camera->screenToWorldPoint({end - swipe, 100.0f})) *
            kStep * m->M4TurretAimspeed;
        drag(end - swipe, end);
        const glm::vec3 moved = m->M4TurretAim->transform().position() - home;
        EXPECT_LT(glm::distance(moved, expected), 1e-3f);
        EXPECT_GT(glm::length(moved), 0.1f);
        if (!length)
            length = glm::length(moved);
        EXPECT_NEAR(glm::length(moved), *length, 1e-3f);
        // Right and down on the screen, as the finger went.
        const glm::vec3 before = camera->worldToScreenPoint(home);
        const glm::vec3 after = camera->worldToScreenPoint(home + moved);
        EXPECT_GT(after.x, before.x);
        EXPECT_LT(after.y, before.y);
        EXPECT_EQ(m->M4MissileAim->transform().position(), missileAim) << "its panel is hidden";
    }
}

// Only the marker of the turret whose panel shows moves; a marker out of reach creeps back one
// metre per moving step and stays put while the finger rests.
TEST_F(AirportDefence, OnlyTheShownTurretAimsAndAMarkerOutOfReachCreepsBackWhileTheFingerMoves) {
    const glm::vec2 mid(640, 360);
    const glm::vec3 gunAim = m->M4TurretAim->transform().position();
    const glm::vec3 missileAim = m->M4MissileAim->transform().position();
    EXPECT_LE(glm::distance(gunAim, m->playerAirportTurret->transform().position()),
              Scene1Manager::kM4AimReach)
        << "the gun's marker starts within reach";
    EXPECT_LE(glm::distance(missileAim, m->playerAirportMissleTurret->transform().position()),
              Scene1Manager::kM4AimReach);

    m->M4switchToMissile();
    EXPECT_TRUE(m->panelM4AirportMissleControl->activeSelf());
    EXPECT_FALSE(m->panelM4AirportTurretControl->activeSelf());
    EXPECT_TRUE(m->M4MissileAim->activeSelf());
    EXPECT_FALSE(m->M4TurretAim->activeSelf());
    drag(mid, mid + glm::vec2(40, 0));
    EXPECT_EQ(m->M4TurretAim->transform().position(), gunAim);
    EXPECT_NE(m->M4MissileAim->transform().position(), missileAim);

    m->M4switchToBulletTurret();
    EXPECT_TRUE(m->panelM4AirportTurretControl->activeSelf());
    EXPECT_FALSE(m->panelM4AirportMissleControl->activeSelf());
    const glm::vec3 missileNow = m->M4MissileAim->transform().position();
    drag(mid, mid + glm::vec2(40, 0));
    EXPECT_NE(m->M4TurretAim->transform().position(), gunAim);
    EXPECT_EQ(m->M4MissileAim->transform().position(), missileNow);

    // Far out of reach: a resting finger leaves it there, each moving step brings it 1 m back.
    const glm::vec3 turret = m->playerAirportTurret->transform().position();
    const glm::vec3 far = turret + glm::vec3(150, 20, 0);
    m->M4TurretAim->transform().setPosition(far);
    platform::Input& input = world.engine->input();
    input.pointerDown(0, mid);
    for (int i = 0; i < 3; ++i) {
        input.beginStep();
        m->M4TurretsManager();
        input.endStep();
    }
    EXPECT_EQ(m->M4TurretAim->transform().position(), far) << "pressed, not moving";
    input.pointerMoved(0, mid + glm::vec2(1.0f, 0.0f));
    input.beginStep();
    const glm::vec3 before = m->M4TurretAim->transform().position();
    m->M4TurretsManager();
    input.endStep();
    const glm::vec3 after = m->M4TurretAim->transform().position();
    EXPECT_NEAR(glm::distance(before, turret) - glm::distance(after, turret), 1.0f, 0.05f)
        << "one metre towards the turret, and the tiny drag on top";
}

// ---- missile and gun ---------------------------------------------------------------------------------

// The launch button hides for 4 s; the missile is switched on (its template is not), counted, and
// flies along its own forward towards the marker at 40 m/s.
TEST_F(AirportDefence, AMissileFliesAtItsMarkerAndTheLaunchButtonComesBackAfterFourSeconds) {
    m->M4switchToMissile();
    ASSERT_TRUE(m->M4buttonMissileLaunch->activeInHierarchy());
    m->playerAirportMissleShoot();
    EXPECT_FALSE(m->M4buttonMissileLaunch->activeSelf());
    EXPECT_EQ(m->M4MissilessUsed, 1);
    const auto missiles = world.scene().findAllWithTag("missile");
    ASSERT_EQ(missiles.size(), 1u);
    SceneObject& missile = *missiles.front();
    EXPECT_TRUE(missile.activeInHierarchy());
    world.steps(1);
    const glm::vec3 toAim =
        glm::normalize(m->M4MissileAim->transform().position() - missile.transform().position());
    const glm::vec3 v = missile.getComponent<platform::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), 40.0f, 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(v), toAim), 0.999f) << "pushed along its own forward, not twice turned";

    world.run(Scene1Manager::kM4MissileReload - 0.1);
    EXPECT_FALSE(m->M4buttonMissileLaunch->activeSelf()) << "3.9 s after the launch";
    world.run(0.2);
    EXPECT_TRUE(m->M4buttonMissileLaunch->activeSelf()) << "4.1 s after the launch";
}

TEST_F(AirportDefence, TheGunCountsEveryBulletAndShootsAtItsMarker) {
    frontend::AudioManager::M4BulletsUsedForBonus = 7;
    m->playerAirportBulletShoot();
    EXPECT_EQ(frontend::AudioManager::M4BulletsUsedForBonus, 8);
    const auto bullets =
        world.scene().findAll([](const SceneObject& o) { return o.name() == "playerPlaneBullet(Clone)"; });
    ASSERT_EQ(bullets.size(), 1u);
    world.steps(1);
    SceneObject& bullet = *bullets.front();
    const glm::vec3 toAim =
        glm::normalize(m->M4TurretAim->transform().position() - bullet.transform().position());
    const glm::vec3 v = bullet.getComponent<platform::Rigidbody>()->velocity();
    EXPECT_GT(glm::length(v), 100.0f) << "the turret's box does not stop it";
    EXPECT_GT(glm::dot(glm::normalize(v), toAim), 0.999f);
    world.run(1.6);
    EXPECT_FALSE(bullets.front()) << "gone after 1.5 s";
}

// ---- lightning ---------------------------------------------------------------------------------------

TEST_F(AirportDefence, LightningDownsEveryDroneForOneStoredChargeAndWithNoneShowsNoAmmo) {
    m->inventoryPlayerTesla = 0;
    world.store().setInt(progression::kPlayerTesla, 0);
    SceneObject& first = spawnDroneAt({-350, 80, 0});
    m->panelNoAmmo->setActive(false);
    m->killDronesWithLightning();
    EXPECT_TRUE(m->panelNoAmmo->activeSelf());
    EXPECT_EQ(m->inventoryPlayerTesla, 0) << "never below 0";
    EXPECT_FALSE(first.getComponent<platform::Rigidbody>()->useGravity) << "the drone flies on";

    m->panelNoAmmo->setActive(false);
    m->inventoryPlayerTesla = 1;
    Ref<SceneObject> drones[] = {first, spawnDroneAt({-320, 120, 60}), spawnDroneAt({-390, 60, -90})};
    const int score = m->inventoryPlayerScore;
    m->killDronesWithLightning();
    EXPECT_FALSE(m->panelNoAmmo->activeSelf());
    EXPECT_EQ(m->inventoryPlayerTesla, 0);
    EXPECT_EQ(world.store().getInt(progression::kPlayerTesla), 0) << "stored";
    EXPECT_EQ(m->text1M4TeslaCount->text, "0");
    EXPECT_EQ(m->text2M4TeslaCount->text, "0");
    for (const Ref<SceneObject>& d : drones) {
        EXPECT_TRUE(d->getComponent<platform::Rigidbody>()->useGravity);
        EXPECT_TRUE(d->getComponent<units::DronePropellers>()->isCrashed);
    }
    world.run(2.1);
    for (const Ref<SceneObject>& d : drones)
        EXPECT_FALSE(d) << "gone 2 s after the discharge";
    EXPECT_EQ(m->inventoryPlayerScore, score) << "lightning pays nothing";
    m->killDronesWithLightning();
    EXPECT_TRUE(m->panelNoAmmo->activeSelf()) << "the next press has no charge";
}

// ---- drone spawners ------------------------------------------------------------------------------------

// A minute of each spawner: how many drones, where they appear, how hard they are pushed and that
// they fly straight at the airfield.
TEST_F(AirportDefence, EachWavesSpawnerSendsItsShareOfDronesStraightAtTheAirfield) {
    struct Wave {
        const char* spawner;
        int fewest, most;       // drones in 60 s: one at once, then one every 3 or 2 s and so on
        float slowest, fastest; // m/s from the push
    };
    const Wave waves[] = {{"M4Wave1DroneInstantiate", 21, 31, 10, 19},
                          {"M4Wave2DroneInstantiate", 13, 16, 5, 14},
                          {"M4Wave3DroneInstantiate", 9, 11, 5, 9}};
    const glm::vec3 target = m->M4playerAirportDeathTarget->transform().position();
    for (const Wave& w : waves) {
        SCOPED_TRACE(w.spawner);
        std::set<int> zs;
        int count = 0;
        ASSERT_TRUE(m->callOperation(w.spawner));
        for (int frame = 0; frame < 60 * 60; ++frame) {
            world.run(1.0 / 60.0);
            for (const Ref<SceneObject>& d : world.scene().findAllWithTag("enemyDrone")) {
                ++count;
                const glm::vec3 p = d->transform().position();
                const glm::vec3 v = d->getComponent<platform::Rigidbody>()->velocity();
                EXPECT_GE(glm::length(v), w.slowest - 0.01f);
                EXPECT_LE(glm::length(v), w.fastest + 0.01f);
                EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(target - p)), 0.999f);
                EXPECT_GE(p.x, -400.0f - 1);
                EXPECT_LT(p.x, -300.0f);
                EXPECT_GE(p.y, 49.0f);
                EXPECT_LT(p.y, 150.0f);
                EXPECT_LE(std::abs(p.z), 101.0f);
                zs.insert(static_cast<int>(std::round(p.z)));
                world.scene().destroy(*d); // counted once
            }
        }
        m->cancelInvoke(w.spawner);
        EXPECT_GE(count, w.fewest);
        EXPECT_LE(count, w.most);
        EXPECT_GT(zs.size(), 3u) << "the spread across z is real";
    }
}

// ---- the airfield's trigger -------------------------------------------------------------------------

// What may destroy the airfield, and when: only drones (and other enemies) while a wave is fought;
// never the player's own shots, born inside the turrets and the trigger, nor a downed drone.
TEST_F(AirportDefence, TheAirfieldFallsOnlyToEnemiesAndOnlyWhileAWaveIsFought) {
    struct Case {
        const char* what;
        GameStatus during;
        std::function<void(AirportDefence&)> act;
        bool destroyed;
    };
    const glm::vec3 inside{-525, 30, -20};
    const Case cases[] = {
        {"a gun shot into an empty sky", GameStatus::MISSION4_WAVE1_Continue,
         [](AirportDefence& t) { t.m->playerAirportBulletShoot(); }, false},
        {"a missile into an empty sky", GameStatus::MISSION4_WAVE2_Continue,
         [](AirportDefence& t) {
             t.m->M4switchToMissile();
             t.m->playerAirportMissleShoot();
         },
         false},
        {"a drone downed by lightning falling in", GameStatus::MISSION4_WAVE1_Continue,
         [inside](AirportDefence& t) {
             SceneObject& d = t.spawnDroneAt(inside + glm::vec3(0, 90, 0));
             d.getComponent<units::DronePropellers>()->knockOut();
             d.getComponent<platform::Rigidbody>()->useGravity = true;
         },
         false},
        {"a drone", GameStatus::MISSION4_WAVE3_Continue,
         [inside](AirportDefence& t) { t.spawnDroneAt(inside); }, true},
        {"a drone after the wave was won", GameStatus::MISSION4_COMPLETED_Continue,
         [inside](AirportDefence& t) { t.spawnDroneAt(inside); }, false},
        {"a drone during the reload", GameStatus::MISSION_RELOADING,
         [inside](AirportDefence& t) { t.spawnDroneAt(inside); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Ref<SceneObject>& o : world.scene().findAllWithTag("enemyDrone"))
            world.scene().destroy(*o);
        for (const Ref<SceneObject>& o : world.scene().findAllWithTag("missile"))
            world.scene().destroy(*o);
        world.run(1.0 / 60.0);
        c.act(*this);
        bool fell = false;
        for (int step = 0; step < 150 && !fell; ++step) {
            // The state under test stays put: only the trigger may change it.
            m->gameStatus = c.during;
            m->missionTimer = 0;
            world.engine->physics().step(kStep);
            world.engine->physics().deliverEvents();
            fell = m->gameStatus == GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin;
        }
        EXPECT_EQ(fell, c.destroyed);
    }
    hold();
}

// ---- drones ------------------------------------------------------------------------------------------

// What a drone brought down pays, by what hit it and in which mission; the ground alone pays
// nothing and ends the wreck 5 s later.
TEST_F(AirportDefence, ADroneShotDownPaysByMissionAndTheGroundEndsItsWreck) {
    struct Case {
        const char* what;
        int mission;
        const char* hitBy;
        int score, money;
    };
    const Case cases[] = {{"a turret bullet in mission 4", 4, "playerPlaneBullet(Clone)", 10, 0},
                          {"a missile in mission 4", 4, "M4missle(Clone)", 10, 0},
                          {"a bullet in mission 9", 9, "playerPlaneBullet(Clone)", 75, 75},
                          {"the ground in mission 4", 4, "Terrain", 0, 0}};
    SceneObject& hitter = world.scene().createObject("hitter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->inventoryCurrentMission = c.mission;
        SceneObject& drone = spawnDroneAt({-350, 80, 0});
        Ref<SceneObject> kept = drone;
        world.run(1.0 / 60.0);
        hitter.setName(c.hitBy);
        const int score = m->inventoryPlayerScore, money = m->inventoryPlayerMoney;
        platform::Collision hit;
        hit.gameObject = hitter;
        auto* propellers = drone.getComponent<units::DronePropellers>();
        propellers->onCollisionEnter(hit);
        EXPECT_TRUE(propellers->isCrashed);
        EXPECT_TRUE(drone.getComponent<platform::Rigidbody>()->useGravity);
        EXPECT_EQ(m->inventoryPlayerScore - score, c.score);
        EXPECT_EQ(m->inventoryPlayerMoney - money, c.money);
        propellers->onCollisionEnter(hit); // a second contact pays nothing more
        EXPECT_EQ(m->inventoryPlayerScore - score, c.score);
        const bool onGround = std::string(c.hitBy) == "Terrain";
        EXPECT_EQ(propellers->isOnGround, onGround);
        world.run(5.1);
        EXPECT_EQ(!kept, onGround) << "a wreck on the ground goes 5 s later";
        if (kept)
            world.scene().destroy(*kept);
        world.run(1.0 / 60.0);
    }
    m->inventoryCurrentMission = 4;
}

} // namespace
