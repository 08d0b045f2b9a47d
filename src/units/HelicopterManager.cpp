/*
 * Runs a helicopter's rotors, weapons, rocket camera and fall. Clip events or a timer fire the
 * weapons; while a rocket exists, update keeps it facing the tower and its camera may hold the
 * screen, and when missile goes empty the earlier camera returns. Coming down takes two steps: a
 * missile contact stops the clip and throws the burning helicopter, and contact with the terrain
 * sets isDead, which stops the rotors and the rocket's steering.
 */
#include "units/HelicopterManager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

namespace units {

namespace {
constexpr glm::vec3 kAbove{0.0f, 2.0f, 0.0f};         // m: the blast sits over the helicopter
constexpr float kExplosionSeconds = 7.0f;             // the blast's copy lives this long
constexpr float kThrowUp = 5.0f;                      // N s
constexpr float kRoll = 10.0f;                        // N m s about world forward
constexpr glm::vec3 kCarriedFire{270.0f, 0.0f, 0.0f}; // degrees: the fire carried after a hit
// Registered in reflect, booked in start and cancelled in touchGround through this one constant.
// If the names differed, the cancel would miss the timer.
constexpr const char* kRocketOperation = "shootRocketToAirport";

void playFlares(const platform::Ref<platform::SceneObject>& flares) {
    // Either flare may be left empty; the other still plays.
    if (!flares)
        return;
    if (auto* fx = flares->getComponentInChildren<platform::ParticleEffect>(true))
        fx->play();
}
} // namespace

void HelicopterManager::reflect(platform::TypeBuilder<HelicopterManager>& t) {
    t.field("vCamM4Helicopter1", &HelicopterManager::vCamM4Helicopter1)
        .field("myBigExplosion", &HelicopterManager::myBigExplosion)
        .field("myFlameThrower", &HelicopterManager::myFlameThrower)
        .field("rotorMain", &HelicopterManager::rotorMain)
        .field("rotorBack", &HelicopterManager::rotorBack)
        .field("rocketSpawnPosition", &HelicopterManager::rocketSpawnPosition)
        .field("bulletSpawnPosition", &HelicopterManager::bulletSpawnPosition)
        .field("M4missle", &HelicopterManager::M4missle)
        .field("M4bullet", &HelicopterManager::M4bullet)
        .field("M4AirportTower", &HelicopterManager::M4AirportTower)
        .field("myTeploZashita1", &HelicopterManager::myTeploZashita1)
        .field("myTeploZashita2", &HelicopterManager::myTeploZashita2)
        .field("isDead", &HelicopterManager::isDead)
        .op("H1animation2Begin", &HelicopterManager::H1animation2Begin)
        .op("H2animation2Begin", &HelicopterManager::H2animation2Begin)
        .op("H4animation2Begin", &HelicopterManager::H4animation2Begin)
        .op("shootBullet", &HelicopterManager::shootBullet)
        .op(kRocketOperation, &HelicopterManager::shootRocketToAirport)
        .op("puskTeplozashita", &HelicopterManager::puskTeplozashita)
        .op("disableSceneObject", &HelicopterManager::disableSceneObject);
}

void HelicopterManager::start() {
    scm = battle::Scene1Manager::find(scene());
    fillFromChild(object(), rotorMain, "MainRotor");
    fillFromChild(object(), rotorBack, "model_tailRotor");
    // Only the helicopter with exactly this name fires on a timer. For the others the rocket waits
    // until something calls the operation.
    if (name() == kSelfFiringName)
        invoke(kRocketOperation, kSelfFiringDelay);
    // isDead is a reflected field, so a value stored with the object is cleared before the first
    // update.
    isDead = false;
}

void HelicopterManager::update() {
    // Stands before the isDead test because a helicopter can reach the ground while its rocket
    // still flies, and the screen must come back even then. In frames without a held camera the
    // call returns at once.
    if (!missile)
        giveCameraBack();
    if (isDead)
        return;
    const float dt = engine().time().deltaTime;
    if (rotorMain)
        rotorMain->transform().rotate({0.0f, kMainRotorSpeed * dt, 0.0f});
    if (rotorBack)
        rotorBack->transform().rotate({-kTailRotorSpeed * dt, 0.0f, 0.0f});
    // Turns the rocket's nose only. What drives it is the single push given in
    // shootRocketToAirport.
    if (missile && M4AirportTower)
        missile->transform().lookAt(M4AirportTower->transform().position());
}

void HelicopterManager::onDisable() {
    giveCameraBack(); // a helicopter switched off mid-rocket must not keep the screen
}

// The rocket's view goes once the rocket is gone, unless something else took the screen since.
void HelicopterManager::giveCameraBack() {
    if (!rocketCameraHeld_)
        return;
    // Cleared even when another camera has taken over: the hold ends with the rocket, so the
    // rocket camera going live later for some other reason does not bring back an outdated view.
    rocketCameraHeld_ = false;
    if (vCamM4Helicopter1 && engine().cameras().liveCamera() == vCamM4Helicopter1)
        game::makeLive(cameraBeforeRocket_);
}

void HelicopterManager::H1animation2Begin() {
    secondLeg("M4 Helicopter1_2");
}
void HelicopterManager::H2animation2Begin() {
    secondLeg("M4 Helicopter2_2");
}
void HelicopterManager::H4animation2Begin() {
    secondLeg("M4 Helicopter4_2");
}

// The time 0.0f starts the state from its beginning, even if it is already playing.
void HelicopterManager::secondLeg(const char* state) {
    if (auto* animator = object().getComponent<platform::Animator>())
        animator->play(state, 0, 0.0f);
    else
        spdlog::warn("CONTENT: helicopter '{}' has no Animator for '{}'", name(), state);
}

void HelicopterManager::shootBullet() {
    fireGun(scene(), M4bullet, bulletSpawnPosition, kBulletImpulse, kBulletSeconds, name());
}

void HelicopterManager::shootRocketToAirport() {
    // Checked before the camera is touched, so a helicopter with a piece missing does not take the
    // screen for a rocket that never comes.
    if (!M4missle || !rocketSpawnPosition || !M4AirportTower) {
        spdlog::warn("CONTENT: helicopter '{}' lacks its rocket, its spawn point or the tower", name());
        return;
    }
    if (vCamM4Helicopter1) {
        // A second rocket may be fired while the first still holds the screen. The live camera is
        // then the rocket's own, and storing it would make giveCameraBack return to the rocket
        // view instead of the one before it.
        if (!rocketCameraHeld_)
            cameraBeforeRocket_ = engine().cameras().liveCamera();
        rocketCameraHeld_ = true;
        game::makeLive(vCamM4Helicopter1);
    }
    // Born with no turn of its own, faced to the tower, then pushed once along that forward.
    const glm::vec3 tower = M4AirportTower->transform().position();
    // glm's quaternion constructor takes w first, so 1, 0, 0, 0 means no rotation.
    platform::SceneObject* rocket = fireCopy(scene(), M4missle, rocketSpawnPosition->transform().position(),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kRocketImpulse,
                                             kRocketSeconds, "the helicopter's rocket", &tower);
    // Only the newest rocket is tracked and steered. If no copy was made, missile stays empty and
    // the next update gives the camera back.
    missile = rocket;
    // Its own rocket, born next to it, must not bring it down.
    auto* own = object().getComponent<platform::Rigidbody>();
    auto* body = rocket ? rocket->getComponent<platform::Rigidbody>() : nullptr;
    if (own && body)
        body->ignoreCollisionWith(*own);
    game::playSound("puskRaketi");
}

void HelicopterManager::puskTeplozashita() {
    playFlares(myTeploZashita1);
    playFlares(myTeploZashita2);
}

void HelicopterManager::disableSceneObject() {
    object().setActive(false);
}

void HelicopterManager::onCollisionEnter(const platform::Collision& collision) {
    const platform::Ref<platform::SceneObject>& other = collision.gameObject;
    if (!other)
        return;
    if (game::contains(other->name(), "missle"))
        takeMissileHit();
    // No earlier missile hit is needed: a helicopter that flies into the terrain dies as well.
    if (game::contains(other->name(), "Terrain"))
        touchGround();
}

// isDead stays false here, so the rotors spin on through the fall and a rocket still on the timer
// can go off until touchGround cancels it.
void HelicopterManager::takeMissileHit() {
    platform::SceneObject& heli = object();
    game::playEffectAt(scene(), myBigExplosion, heli.transform().position() + kAbove, kExplosionSeconds,
                       "the helicopter's explosion");
    game::playSound("vzrivBig1");
    // The clip lets go and physics takes the wreck: a kinematic body would ignore the push and never
    // meet the ground, so the helicopter would neither fall nor die.
    stopAnimation(heli);
    throwWreck(heli, kThrowUp, kRoll);
    if (myFlameThrower) {
        platform::SceneObject& fire = scene().instantiate(*myFlameThrower, &heli.transform());
        // The copy is switched on before its effect is played, so a template kept inactive in the
        // scene works too.
        fire.setActive(true);
        // The fire is a child of the helicopter and falls with it, but its starting direction is
        // this fixed one, whatever way the helicopter is tilted at the hit.
        fire.transform().setPositionAndRotation(heli.transform().position(),
                                                platform::quatFromEuler(kCarriedFire));
        fire.transform().setLocalScale(glm::vec3(1.0f));
        if (auto* fx = fire.getComponentInChildren<platform::ParticleEffect>())
            fx->play();
        // Kept so that touchGround can remove this fire.
        fm = fire;
    } else
        spdlog::warn("CONTENT: helicopter '{}' has no myFlameThrower", name());
    if (auto* engineSound = heli.getComponent<platform::AudioSource>())
        engineSound->stop();
    // The countdown starts at the hit, so the time spent falling is part of it.
    invoke("disableSceneObject", kWreckSeconds);
}

void HelicopterManager::touchGround() {
    isDead = true;
    // A self-firing helicopter brought down before its delay has run out would otherwise launch a
    // rocket from the wreck.
    cancelInvoke(kRocketOperation);
    // fm is empty when the helicopter came down without a hit. It is reset afterwards so that a
    // second bounce finds nothing to destroy.
    if (fm)
        scene().destroy(*fm);
    fm.reset();
    burnChild(object());
}

} // namespace units
