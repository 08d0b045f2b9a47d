// Mission 4's airport defence, the director's side: aiming the two turrets by dragging, the gun, the
// missile with its reloading launch button, switching between the turrets, the lightning that downs
// every drone at once, the drone spawners of the three waves and the switches that bring the jeeps.

#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/camera/Camera.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "progression/StoredState.h"
#include "turns/Ammunition.h"
#include "units/DronePropellers.h"
#include "units/UnitHelpers.h"

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace units {

namespace {

constexpr float kAimDepth = 100.0f;       // m in front of the camera a drag is measured at
constexpr float kAimCreep = 1.0f;         // m a marker out of reach moves back per moving step
constexpr float kGunImpulse = 20.0f;      // N s along the bullet's own forward axis
constexpr float kGunBulletSeconds = 1.5f; // a turret bullet lives this long
constexpr float kMissileImpulse = 40.0f;  // N s along the missile's own forward axis
constexpr float kDroneKnockBack = -5.0f;  // N s along a struck drone's forward axis
constexpr float kDroneSpin = 5.0f;        // N m s about a struck drone's forward axis
constexpr float kDroneFallSeconds = 2.0f; // a drone downed by lightning is removed after this long

// One wave's spawner: the push a drone flies on and the wait before the next (integers, the upper
// bound excluded).
struct DroneSpawner {
    const char* operation;
    int pushMin, pushMax;
    int nextMin, nextMax;
};
constexpr DroneSpawner kWave1Drones{"M4Wave1DroneInstantiate", 10, 20, 2, 4};
constexpr DroneSpawner kWave2Drones{"M4Wave2DroneInstantiate", 5, 15, 4, 6};
constexpr DroneSpawner kWave3Drones{"M4Wave3DroneInstantiate", 5, 10, 6, 8};

// Where drones appear: x and y integers with the top excluded, z from -100 to 100 both included.
constexpr int kSpawnXMin = -400, kSpawnXMax = -300;
constexpr int kSpawnYMin = 50, kSpawnYMax = 150;
constexpr int kSpawnZMin = -100, kSpawnZMax = 101;

bool shows(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

// A marker a fast drag carried out of reach creeps one metre back towards its turret.
void pullBack(const Ref<SceneObject>& aim, const Ref<SceneObject>& turret) {
    if (!aim || !turret)
        return;
    const glm::vec3 from = aim->transform().position();
    const glm::vec3 to = turret->transform().position();
    if (glm::distance(from, to) > Scene1Manager::kM4AimReach)
        aim->transform().setPosition(from + glm::normalize(to - from) * kAimCreep);
}

void spawnDrone(Scene1Manager& m, const DroneSpawner& spawner) {
    platform::Random& random = platform::random();
    const Ref<SceneObject>* templates[] = {&m.drone1Red, &m.drone1Blue, &m.drone1Green, &m.drone1Yellow};
    const Ref<SceneObject>& drone = *templates[random.range(1, 5) - 1];
    const glm::vec3 at(static_cast<float>(random.range(kSpawnXMin, kSpawnXMax)),
                       static_cast<float>(random.range(kSpawnYMin, kSpawnYMax)),
                       static_cast<float>(random.range(kSpawnZMin, kSpawnZMax)));
    const int push = random.range(spawner.pushMin, spawner.pushMax);
    const int next = random.range(spawner.nextMin, spawner.nextMax);
    if (drone && m.M4playerAirportDeathTarget) {
        SceneObject& copy = m.scene().instantiate(*drone, at, glm::identity<glm::quat>());
        copy.setActive(true);
        copy.transform().lookAt(m.M4playerAirportDeathTarget->transform().position());
        // Along its own forward: it flies straight at the airfield.
        if (auto* body = copy.getComponent<platform::Rigidbody>())
            body->addRelativeForce(glm::vec3(0, 0, static_cast<float>(push)), platform::ForceMode::Impulse);
    } else {
        spdlog::warn("CONTENT: mission 4 has no drone template or no airfield target");
    }
    m.invoke(spawner.operation, static_cast<float>(next));
}

} // namespace

} // namespace units

namespace battle {

void Scene1Manager::M4TurretsManager() {
    platform::Input& input = engine().input();
    if (input.touchCount() == 0)
        return;
    const platform::Touch& touch = input.touch(0);
    if (touch.phase != platform::TouchPhase::Moved)
        return;
    Ref<platform::Camera> camera = platform::Camera::main(engine());
    if (!camera)
        return;
    // The drag measured in the world at a fixed depth, so a swipe turns the view alike anywhere on
    // the screen.
    const glm::vec3 was =
        camera->screenToWorldPoint({touch.position - touch.deltaPosition, units::kAimDepth});
    const glm::vec3 now = camera->screenToWorldPoint({touch.position, units::kAimDepth});
    const glm::vec3 move = (now - was) * platform::Time::kFixedDeltaTime * M4TurretAimspeed;
    if (units::shows(panelM4AirportTurretControl) && M4TurretAim)
        M4TurretAim->transform().translate(move);
    if (units::shows(panelM4AirportMissleControl) && M4MissileAim)
        M4MissileAim->transform().translate(move);
    units::pullBack(M4TurretAim, playerAirportTurret);
    units::pullBack(M4MissileAim, playerAirportMissleTurret);
}

void Scene1Manager::playerAirportBulletShoot() {
    if (!playerAirportTurret || !playerPlaneBullet || !M4TurretAim) {
        spdlog::warn("CONTENT: the airport gun has no turret, bullet or aim");
        return;
    }
    // From the gun on top of the turret (the turret's own layer lets its shots through).
    const platform::Transform* gun = playerAirportTurret->transform().find("turretGun");
    const glm::vec3 from = (gun ? *gun : playerAirportTurret->transform()).position();
    SceneObject& bullet =
        scene().instantiate(*playerPlaneBullet, from, playerAirportTurret->transform().rotation());
    bullet.setActive(true);
    ++frontend::AudioManager::M4BulletsUsedForBonus;
    bullet.transform().lookAt(M4TurretAim->transform().position());
    if (auto* body = bullet.getComponent<platform::Rigidbody>())
        body->addRelativeForce(glm::vec3(0, 0, units::kGunImpulse), platform::ForceMode::Impulse);
    game::playSound("bulletShoot");
    scene().destroy(bullet, units::kGunBulletSeconds);
}

void Scene1Manager::playerAirportMissleShoot() {
    if (!M4missle || !M4missleLaunchBase || !M4MissileAim) {
        spdlog::warn("CONTENT: the missile turret has no missile, launch base or aim");
        return;
    }
    SceneObject& missile = scene().instantiate(*M4missle, M4missleLaunchBase->transform().position(),
                                               glm::identity<glm::quat>());
    missile.setActive(true); // the template waits switched off
    ++M4MissilessUsed;
    missile.transform().lookAt(M4MissileAim->transform().position());
    if (auto* body = missile.getComponent<platform::Rigidbody>())
        body->addRelativeForce(glm::vec3(0, 0, units::kMissileImpulse), platform::ForceMode::Impulse);
    game::playSound("puskRaketi");
    game::setActive(M4buttonMissileLaunch, false);
    invoke("M4ButtonMissileLaunchEnable", kM4MissileReload);
}

void Scene1Manager::M4ButtonMissileLaunchEnable() {
    game::setActive(M4buttonMissileLaunch, true);
}

void Scene1Manager::M4switchToMissile() {
    game::setActive(M4MissileAim, true);
    game::setActive(M4TurretAim, false);
    game::setActive(panelM4AirportTurretControl, false);
    game::setActive(panelM4AirportMissleControl, true);
    game::makeLive(vCamM4RocketTurret);
}

void Scene1Manager::M4switchToBulletTurret() {
    game::setActive(M4MissileAim, false);
    game::setActive(M4TurretAim, true);
    game::setActive(panelM4AirportTurretControl, true);
    game::setActive(panelM4AirportMissleControl, false);
    game::makeLive(vCamM4Turret);
}

void Scene1Manager::killDronesWithLightning() {
    if (turns::refuseWhenEmpty(*this, inventoryPlayerTesla))
        return;
    if (auto* fx =
            M4AirportElectricity ? M4AirportElectricity->getComponent<platform::ParticleEffect>() : nullptr)
        fx->play();
    game::playSound("electro1");
    for (const Ref<SceneObject>& drone : scene().findAllWithTag("enemyDrone")) {
        if (!drone)
            continue;
        if (auto* fx = drone->getComponentInChildren<platform::ParticleEffect>())
            fx->play();
        if (auto* body = drone->getComponent<platform::Rigidbody>()) {
            body->useGravity = true;
            body->addRelativeForce(glm::vec3(0, 0, units::kDroneKnockBack), platform::ForceMode::Impulse);
            body->addRelativeTorque(glm::vec3(0, 0, units::kDroneSpin), platform::ForceMode::Impulse);
        }
        // Out of the fight: it stops flying and its wreck cannot take the airfield with it.
        if (auto* propellers = drone->getComponent<units::DronePropellers>())
            propellers->knockOut();
        scene().destroy(*drone, units::kDroneFallSeconds);
    }
    turns::spend(*this, inventoryPlayerTesla, progression::kPlayerTesla);
    turns::setCount(playerTeslaCountText, inventoryPlayerTesla);
    turns::setCount(text1M4TeslaCount, inventoryPlayerTesla);
    turns::setCount(text2M4TeslaCount, inventoryPlayerTesla);
}

void Scene1Manager::M4Wave1DroneInstantiate() {
    units::spawnDrone(*this, units::kWave1Drones);
}
void Scene1Manager::M4Wave2DroneInstantiate() {
    units::spawnDrone(*this, units::kWave2Drones);
}
void Scene1Manager::M4Wave3DroneInstantiate() {
    units::spawnDrone(*this, units::kWave3Drones);
}

void Scene1Manager::M4Hammer1Enable() {
    game::setActive(M4Hammer1, true);
}
void Scene1Manager::M4Hammer2Enable() {
    game::setActive(M4Hammer2, true);
}

bool Scene1Manager::M4WaveIsRunning() const {
    return gameStatus == GameStatus::MISSION4_WAVE1_Continue ||
           gameStatus == GameStatus::MISSION4_WAVE2_Continue ||
           gameStatus == GameStatus::MISSION4_WAVE3_Continue;
}

void Scene1Manager::reflectAirportDefence(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("M4TurretsManager", &Scene1Manager::M4TurretsManager)
        .op("playerAirportBulletShoot", &Scene1Manager::playerAirportBulletShoot)
        .op("playerAirportMissleShoot", &Scene1Manager::playerAirportMissleShoot)
        .op("M4ButtonMissileLaunchEnable", &Scene1Manager::M4ButtonMissileLaunchEnable)
        .op("M4switchToMissile", &Scene1Manager::M4switchToMissile)
        .op("M4switchToBulletTurret", &Scene1Manager::M4switchToBulletTurret)
        .op("killDronesWithLightning", &Scene1Manager::killDronesWithLightning)
        .op("M4Wave1DroneInstantiate", &Scene1Manager::M4Wave1DroneInstantiate)
        .op("M4Wave2DroneInstantiate", &Scene1Manager::M4Wave2DroneInstantiate)
        .op("M4Wave3DroneInstantiate", &Scene1Manager::M4Wave3DroneInstantiate)
        .op("M4Hammer1Enable", &Scene1Manager::M4Hammer1Enable)
        .op("M4Hammer2Enable", &Scene1Manager::M4Hammer2Enable);
}

} // namespace battle
