// Mission 4's attack helicopters and mission 9's bonus tanks on the real battle scene: the rocket
// at the tower and its camera, the gun and the flares, a missile hit that brings a helicopter down
// to the ground, and the bonus tank's burst window and what destroys it.

#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/HelicopterManager.h"
#include "units/Tank2Manager.h"
#include "units/TankBonusManager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;
using units::HelicopterManager;

namespace {

std::size_t countNamed(const platform::Scene& scene, const std::string& name) {
    return scene.findAll([&](const SceneObject& o) { return o.name() == name; }).size();
}

struct Helicopters : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
    }
    // Switches the helicopter on, as its wave does, and lets it start.
    HelicopterManager& enable(const Ref<SceneObject>& heli) {
        heli->setActive(true);
        world.run(0.05);
        return *heli->getComponent<HelicopterManager>();
    }
    void hitBy(HelicopterManager& heli, const char* name) {
        platform::Collision hit;
        hit.gameObject = world.scene().createObject(name);
        heli.onCollisionEnter(hit);
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
};

TEST_F(Helicopters, OnlyTheFirstFiresItsOwnRocketAMinuteAfterItAppears) {
    Scene1Manager& m = *director;
    EXPECT_EQ(m.M4enemyHelicopter1->name(), HelicopterManager::kSelfFiringName);
    for (const auto& [heli, fires] : {std::pair{m.M4enemyHelicopter1, true},
                                      {m.M4enemyHelicopter2, false},
                                      {m.M4enemyHelicopter3, false},
                                      {m.M4enemyHelicopter4, false}}) {
        SCOPED_TRACE(heli->name());
        EXPECT_EQ(enable(heli).isInvoking("shootRocketToAirport"), fires);
    }
}

// The rocket is born facing the tower and pushed once along that forward (a force turned twice would
// send it elsewhere); from helicopter 1's strafing leg it reaches the tower before it burns out. Its
// camera is live while it flies and the turret's view comes back when it is gone.
TEST_F(Helicopters, TheRocketFliesStraightIntoTheTowerAndGivesTheCameraBack) {
    Scene1Manager& m = *director;
    HelicopterManager& heli = enable(m.M4enemyHelicopter1);
    heli.stopAllRoutines();
    m.M4enemyHelicopter1->getComponent<platform::Animator>()->setEnabled(false);
    m.M4enemyHelicopter1->transform().setPosition({-415.0f, 35.0f, -20.0f});
    m.vCamM4Turret->moveToTopOfPrioritySubqueue();
    world.run(0.05);
    ASSERT_TRUE(heli.M4AirportTower);
    const glm::vec3 tower = heli.M4AirportTower->transform().position();

    heli.shootRocketToAirport();
    ASSERT_TRUE(heli.missile);
    EXPECT_EQ(heli.missile->tag(), "missile");
    EXPECT_NE(heli.missile->name().find("missle"), std::string::npos) << "units recognise rockets by it";
    world.steps(1);
    const glm::vec3 v = heli.missile->getComponent<platform::Rigidbody>()->velocity();
    const glm::vec3 toTower = glm::normalize(tower - heli.missile->transform().position());
    EXPECT_GT(glm::dot(glm::normalize(v), toTower), 0.999f);
    world.run(0.05);
    EXPECT_EQ(world.engine->cameras().liveCamera(), heli.vCamM4Helicopter1);

    bool reached = false;
    for (int frame = 0; frame < 60 * 6 && heli.missile; ++frame) {
        const glm::vec3 p = heli.missile->transform().position();
        reached =
            reached || (std::abs(p.x - tower.x) < 6.0f && std::abs(p.z - tower.z) < 6.0f && p.y < 25.0f);
        world.run(1.0 / 60.0);
    }
    EXPECT_TRUE(reached) << "the rocket falls short of the tower";
    world.run(5.1);
    EXPECT_FALSE(heli.missile) << "a rocket burns out after 5 s";
    EXPECT_EQ(world.engine->cameras().liveCamera(), m.vCamM4Turret) << "aiming reads drags through this view";
}

TEST_F(Helicopters, TheGunFiresForwardAndTheFlaresBurn) {
    HelicopterManager& heli = enable(director->M4enemyHelicopter2);
    heli.puskTeplozashita();
    for (const auto& flares : {heli.myTeploZashita1, heli.myTeploZashita2}) {
        ASSERT_TRUE(flares);
        EXPECT_TRUE(flares->getComponent<platform::ParticleEffect>()->isEmitting());
    }
    heli.shootBullet();
    world.steps(1);
    const auto bullets =
        world.scene().findAll([](const SceneObject& o) { return o.name() == "TankBullet(Clone)"; });
    ASSERT_EQ(bullets.size(), 1u);
    const glm::vec3 v = bullets[0]->getComponent<platform::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), HelicopterManager::kBulletImpulse, 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(v), director->M4enemyHelicopter2->transform().forward()), 0.99f);
    world.run(1.6);
    EXPECT_EQ(countNamed(world.scene(), "TankBullet(Clone)"), 0u) << "bullets last 1.5 s";
}

// A missile hit lets the clip go and turns the body dynamic (a kinematic one would hang in the air for
// ever and the last wave could never end); the wreck falls, and only its touching the ground marks the
// helicopter dead. Two hits: two blasts and two fires carried, of which landing puts out the newer.
TEST_F(Helicopters, TwoMissileHitsBringAHelicopterDownAndTheGroundKillsIt) {
    Scene1Manager& m = *director;
    HelicopterManager& heli = enable(m.M4enemyHelicopter1);
    auto* body = m.M4enemyHelicopter1->getComponent<platform::Rigidbody>();
    ASSERT_TRUE(body->isKinematic) << "the clips carry it";
    EXPECT_TRUE(m.M4enemyHelicopter1->getComponent<platform::AudioSource>()->isPlaying());

    hitBy(heli, "M4missle(Clone)");
    EXPECT_FALSE(m.M4enemyHelicopter1->getComponent<platform::Animator>()->enabled());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(m.M4enemyHelicopter1->getComponent<platform::AudioSource>()->isPlaying());
    EXPECT_FALSE(heli.isDead) << "hit, but still in the air";
    const Ref<SceneObject> firstFire = heli.fm;
    ASSERT_TRUE(firstFire);
    EXPECT_EQ(firstFire->transform().parent(), &m.M4enemyHelicopter1->transform());
    hitBy(heli, "M4missle(Clone)");
    EXPECT_EQ(countNamed(world.scene(), "myBigExplosion(Clone)"), 2u);
    EXPECT_EQ(countNamed(world.scene(), "myFlameThrower(Clone)"), 2u);
    EXPECT_NE(heli.fm, firstFire);

    for (int i = 0; i < 20 * 60 && !heli.isDead; ++i)
        world.run(1.0 / 60.0);
    ASSERT_TRUE(heli.isDead) << "the wreck never reached the ground from "
                             << m.M4enemyHelicopter1->transform().position().y << " m";
    world.run(0.05);
    EXPECT_FALSE(heli.fm);
    EXPECT_TRUE(firstFire) << "only the newer fire goes out";
    EXPECT_FALSE(heli.isInvoking("shootRocketToAirport")) << "a wreck fires no rocket";
    EXPECT_TRUE(m.M4enemyHelicopter1->transform()
                    .find("myFire1_Small")
                    ->object()
                    .getComponent<platform::ParticleEffect>()
                    ->isEmitting());
    world.run(61.0);
    EXPECT_FALSE(m.M4enemyHelicopter1->activeSelf()) << "the wreck is switched off a minute after the hit";
}

// Wave 3 ends only on helicopters 2 and 3: their clips must keep them in the air (never switched off,
// never landing by themselves) and outside the airfield.
TEST_F(Helicopters, HelicoptersTwoAndThreeKeepFlyingOutsideTheAirfieldUntilShot) {
    Scene1Manager& m = *director;
    for (const Ref<SceneObject>& heli : {m.M4enemyHelicopter2, m.M4enemyHelicopter3})
        enable(heli);
    float westmost = 0.0f;
    for (int second = 0; second < 240; ++second) {
        world.run(1.0);
        for (const Ref<SceneObject>& heli : {m.M4enemyHelicopter2, m.M4enemyHelicopter3}) {
            ASSERT_TRUE(heli->activeSelf()) << heli->name() << " after " << second << " s";
            EXPECT_GT(heli->transform().position().y, 20.0f) << heli->name();
            westmost = std::min(westmost, heli->transform().position().x);
        }
    }
    EXPECT_GT(westmost, -440.0f) << "the airfield's volume begins at x = -455";
    EXPECT_EQ(m.M4enemyHelicopter2->getComponent<platform::Animator>()->currentStateName(),
              "M4 Helicopter2_2");
}

// The waves switch their units on by name through delayed calls: a name the director does not know
// is refused without a word, and the wave would simply have no such unit.
TEST_F(Helicopters, EveryWaveSwitchBringsItsUnitIn) {
    Scene1Manager& m = *director;
    const struct {
        const char* operation;
        Ref<SceneObject> unit;
    } switches[] = {{"M4Tank1Enable", m.M4Tank1},
                    {"M4Tank2Enable", m.M4Tank2},
                    {"M4Tank3Enable", m.M4Tank3},
                    {"M4Tank4Enable", m.M4Tank4},
                    {"M4Helicopter1Enable", m.M4enemyHelicopter1},
                    {"M4Helicopter2Enable", m.M4enemyHelicopter2},
                    {"M4Helicopter3Enable", m.M4enemyHelicopter3},
                    {"M4Helicopter4Enable", m.M4enemyHelicopter4}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.operation);
        ASSERT_TRUE(s.unit);
        EXPECT_FALSE(s.unit->activeSelf());
        EXPECT_TRUE(m.callOperation(s.operation));
        EXPECT_TRUE(s.unit->activeSelf());
    }
    world.run(0.1);
    for (const Ref<SceneObject>& tank : {m.M4Tank1, m.M4Tank2, m.M4Tank3, m.M4Tank4}) {
        EXPECT_NE(tank->getComponent<units::Tank2Manager>(), nullptr) << tank->name();
        EXPECT_TRUE(tank->getComponent<platform::Animator>()->isPlaying()) << tank->name() << " rolls in";
    }
}

// A tank's clip ends at the airfield's edge and destroys it, but only while a wave is fought: arriving
// late must not write over a completion or over the reload after a wave.
TEST_F(Helicopters, ATankAtTheAirfieldLosesTheWaveButNotAFinishedOne) {
    using battle::GameStatus;
    Scene1Manager& m = *director;
    m.M4Tank1->setActive(true);
    world.run(0.05);
    auto* tank = m.M4Tank1->getComponent<units::Tank2Manager>();
    const struct {
        GameStatus now, after;
    } cases[] = {{GameStatus::MISSION4_WAVE2_Continue, GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin},
                 {GameStatus::MISSION4_WAVE3_Continue, GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin},
                 {GameStatus::MISSION4_COMPLETED_Continue, GameStatus::MISSION4_COMPLETED_Continue},
                 {GameStatus::MISSION_RELOADING, GameStatus::MISSION_RELOADING}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(battle::gameStatusName(c.now)));
        m.gameStatus = c.now;
        tank->setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin();
        EXPECT_EQ(m.gameStatus, c.after);
    }
}

// Mission 4's last wave under way in a fresh battle scene (the wave count lives for the whole
// process: each test leaves it as it found it).
struct LastWave : Helicopters {
    void SetUp() override {
        savedWaves = frontend::AudioManager::M4WavesCompleted;
        frontend::AudioManager::M4WavesCompleted = 2;
        world.store().setInt(progression::kCurrentMission, 4);
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        director->gameStatus = battle::GameStatus::INTRO_MISSION4_WAVE3_End;
        world.run(0.1);
        ASSERT_EQ(director->gameStatus, battle::GameStatus::MISSION4_WAVE3_Continue);
    }
    void TearDown() override { frontend::AudioManager::M4WavesCompleted = savedWaves; }
    int savedWaves = 0;
};

// The last wave, fought with the missile turret alone: each missile is aimed where a helicopter hovers,
// the helicopter falls, and the wave ends only once helicopters 2 and 3 have both reached the ground.
TEST_F(LastWave, MissilesBringHelicoptersTwoAndThreeDownAndOnlyThenTheLastWaveEnds) {
    using battle::GameStatus;
    Scene1Manager& m = *director;
    // Only the helicopters come; helicopter 3 at once rather than after two minutes.
    for (const char* op : {"M4Wave3DroneInstantiate", "M4Hammer2Enable", "M4Tank2Enable", "M4Tank3Enable",
                           "M4Tank4Enable", "M4Helicopter3Enable", "M4Helicopter4Enable"})
        m.cancelInvoke(op);
    m.M4Helicopter3Enable();
    m.M4switchToMissile();
    world.run(30.0); // both hover by now

    for (const Ref<SceneObject>& target : {m.M4enemyHelicopter2, m.M4enemyHelicopter3}) {
        SCOPED_TRACE(target->name());
        auto* heli = target->getComponent<HelicopterManager>();
        // Led as a person leads a moving target: where it will be when the missile arrives.
        const glm::vec3 was = target->transform().position();
        world.run(0.1);
        const glm::vec3 at = target->transform().position(), velocity = (at - was) / 0.1f;
        constexpr float kMissileSpeed = 40.0f; // m/s: the turret's push on a 1 kg missile
        const float flight = glm::distance(at, m.M4missleLaunchBase->transform().position()) / kMissileSpeed;
        m.M4MissileAim->transform().setPosition(at + velocity * flight);
        m.playerAirportMissleShoot();
        for (int i = 0; i < 20 * 60 && !heli->isDead; ++i) {
            world.run(1.0 / 60.0);
            // Hit, falling, not yet down: the clock alone does not end the wave.
            m.missionTimer = std::max(m.missionTimer, 665.0f);
            if (!heli->isDead) {
                ASSERT_EQ(m.gameStatus, GameStatus::MISSION4_WAVE3_Continue);
            }
        }
        ASSERT_TRUE(heli->isDead) << "the missile missed or the wreck never landed";
        world.run(4.5); // the launch button is back
    }
    EXPECT_EQ(m.M4MissilessUsed, 2);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION4_COMPLETED_Continue);
}

// Helicopter 1's rocket is an enemy shot: reaching the tower, inside the airfield's volume, it
// destroys the airfield. Left alone for a minute, helicopter 1 loses the last wave.
TEST_F(LastWave, TheFirstHelicoptersRocketLosesTheLastWaveWhenNobodyStopsIt) {
    using battle::GameStatus;
    Scene1Manager& m = *director;
    m.cancelInvoke(); // no other attacker
    m.M4Helicopter1Enable();
    world.run(HelicopterManager::kSelfFiringDelay - 0.5);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION4_WAVE3_Continue);
    world.run(3.0);
    EXPECT_NE(m.gameStatus, GameStatus::MISSION4_WAVE3_Continue) << "the rocket never reached the airfield";
    EXPECT_TRUE(world.log.contains("'M4missleHelicopter(Clone)' reached the airfield"));
    EXPECT_EQ(m.m_focusedObject, m.M4playerAirportDeathTarget);
}

struct BonusTanks : Helicopters {
    void SetUp() override {
        Helicopters::SetUp();
        ASSERT_TRUE(director);
        director->M9TanksBonusCollection->setActive(true);
        tankObject = world.scene().find("M9bonusTank1");
        ASSERT_TRUE(tankObject);
        world.scene().find("M9bonusTank2")->setActive(false); // it stands near enough to join in
        world.run(0.05);
        tank = tankObject->getComponent<units::TankBonusManager>();
        ASSERT_NE(tank, nullptr);
        ASSERT_TRUE(tank->doShootBullet);
        director->inventoryPlayerMoney = 0;
        director->inventoryPlayerScore = 0;
        // Both planes far away unless a case brings one nearer.
        for (const Ref<SceneObject>& plane : {director->playerPlane1, director->playerPlane2}) {
            plane->setActive(true);
            plane->getComponent<platform::Rigidbody>()->isKinematic = true;
            plane->transform().setPosition(tankObject->transform().position() + glm::vec3(0, 50, 400));
        }
    }
    void planeAt(float metres) {
        director->playerPlane1->transform().setPosition(tankObject->transform().position() +
                                                        glm::vec3(0.0f, 0.0f, metres));
    }
    // Game seconds (since the call) at which bullets left the muzzle.
    std::vector<double> shotTimes(double seconds, double planeArrives = 0.0, float distance = 99.0f) {
        std::vector<double> times;
        std::size_t alive = 0;
        const int frames = static_cast<int>(seconds * 60.0);
        bool placed = false;
        for (int f = 0; f < frames; ++f) {
            if (!placed && f / 60.0 >= planeArrives - 1e-9) {
                planeAt(distance);
                placed = true;
            }
            world.run(1.0 / 60.0);
            const std::size_t now = countNamed(world.scene(), "TankBullet(Clone)");
            for (std::size_t k = alive; k < now; ++k)
                times.push_back((f + 1) / 60.0);
            alive = now;
        }
        return times;
    }
    Ref<SceneObject> tankObject;
    units::TankBonusManager* tank = nullptr;
};

// At most one burst in each 10-second window, started at the first step of the window in which a
// plane is nearer than 100 m; the window runs from the tank's start whether or not it fires.
TEST_F(BonusTanks, OneBurstOfFivePerTenSecondWindowForAPlaneUnder100Metres) {
    struct Case {
        const char* what;
        double arrives;             // s after the window opened
        float distance;             // m
        std::vector<double> bursts; // s at which a burst starts (its first shot 0.2 s later)
    };
    const double window = units::TankBonusManager::kWindowSeconds;
    const Case cases[] = {
        {"at 99 m from the start: a burst now and one as the next window opens", 0.0, 99.0f, {0.0, window}},
        {"at 100 m: never", 0.0, 100.0f, {}},
        {"arriving in mid-window: a burst then, and again as the next one opens", 5.0, 99.0f, {5.0, window}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        tank->m_Timer = 0.0f; // the window opens now
        const std::vector<double> shots = shotTimes(window + 1.5, c.arrives, c.distance);
        ASSERT_EQ(shots.size(), 5 * c.bursts.size());
        // Each shot waits 0.2 s of game time from the one before, counted in whole frames.
        for (std::size_t b = 0; b < c.bursts.size(); ++b)
            for (int k = 0; k < 5; ++k) {
                const double before = k == 0 ? c.bursts[b] : shots[5 * b + k - 1];
                EXPECT_GE(shots[5 * b + k] - before, 0.2 - 1e-6) << "burst " << b << " shot " << k;
                EXPECT_LE(shots[5 * b + k] - before, 0.2 + 2.5 / 60.0) << "burst " << b << " shot " << k;
            }
    }
}

TEST_F(BonusTanks, BombsPlanesAndDronesDestroyItOnceButAPlanesBulletDoesNot) {
    const struct {
        const char* other;
        bool destroys;
    } cases[] = {{"playerPlaneBullet(Clone)", false},
                 {"Terrain", false},
                 {"PlayerPlane1", true},
                 {"playerPlaneBombTemplate(Clone)", true},
                 {"drone1Green(Clone)", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        SetUp();
        for (int contact = 0; contact < 2; ++contact) {
            platform::Collision hit;
            hit.gameObject = world.scene().createObject(c.other);
            tank->onCollisionEnter(hit);
        }
        EXPECT_EQ(tank->isDead, c.destroys);
        EXPECT_EQ(director->inventoryPlayerMoney, c.destroys ? 150 : 0) << "paid once";
        EXPECT_EQ(director->inventoryPlayerScore, c.destroys ? 200 : 0);
        if (!c.destroys)
            continue;
        EXPECT_EQ(director->m_focusedObject, tankObject);
        EXPECT_TRUE(tankObject->getComponent<platform::Rigidbody>()->useGravity);
        planeAt(50.0f);
        EXPECT_TRUE(shotTimes(11.0).empty()) << "a dead tank is silent";
    }
}

} // namespace
