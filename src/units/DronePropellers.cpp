/*
 * Moves a drone on each physics step until its first collision, then leaves it to its rigidbody as
 * a falling wreck. Turning runs on a named timer beside that movement, with each turn booking the
 * next. Contacts work in two stages: the first one of any kind brings the drone down and may pay
 * the player, and the first one with the terrain starts the removal countdown. A single contact
 * can do both.
 */
#include "units/DronePropellers.h"

#include "battle/Scene1Manager.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace units {

namespace {

constexpr int kMission4 = 4;
constexpr float kKnockBack = -5.0f; // N s along the drone's forward axis when it is hit
constexpr float kSpin = 5.0f;       // N m s about its forward axis when it is hit
constexpr float kMaxTurn = 90.0f;   // degrees either way a cruising drone turns

void playFirstEffect(platform::SceneObject& drone) {
    if (auto* fx = drone.getComponentInChildren<platform::ParticleEffect>())
        fx->play();
}

bool has(const platform::SceneObject* o, std::string_view part) {
    return o && o->name().find(part) != std::string::npos;
}

} // namespace

void DronePropellers::reflect(platform::TypeBuilder<DronePropellers>& t) {
    t.field("dronSpeed", &DronePropellers::dronSpeed)
        .field("propellerRotateSpeed", &DronePropellers::propellerRotateSpeed)
        .field("propeller1", &DronePropellers::propeller1)
        .field("propeller2", &DronePropellers::propeller2)
        .field("propeller3", &DronePropellers::propeller3)
        .field("propeller4", &DronePropellers::propeller4)
        .field("isCrashed", &DronePropellers::isCrashed)
        .field("isOnGround", &DronePropellers::isOnGround)
        .op("changeDronRotation", &DronePropellers::changeDronRotation);
}

void DronePropellers::start() {
    static std::uint64_t dronesStarted = 0; // each drone of a run wanders its own way
    // The counter goes up before it is added, so drones started in one run get the run's seed plus
    // 1, 2, 3 and so on, and each wanders differently. It is static and keeps counting when a
    // scene is loaded again.
    wander_.reseed(platform::random().seed() * 0x9E3779B97F4A7C15ull + ++dronesStarted);
    scm = battle::Scene1Manager::find(scene());
    if (scm && scm->inventoryCurrentMission != kMission4)
        invoke("changeDronRotation", kTurnEvery);
}

void DronePropellers::fixedUpdate() {
    if (isCrashed)
        return;
    const float dt = platform::Time::kFixedDeltaTime;
    // Without a director the drone hangs in place with its rotors spinning. At the default 2 m/s
    // it covers 8 m between two turns.
    if (scm && scm->inventoryCurrentMission != kMission4 && !scm->playerPlaneIsPaused)
        transform().translate(glm::vec3(0, 0, dronSpeed * dt));
    for (const platform::Ref<platform::SceneObject>* rotor :
         {&propeller1, &propeller2, &propeller3, &propeller4})
        if (*rotor)
            (*rotor)->transform().rotate(glm::vec3(0, propellerRotateSpeed * dt, 0), true);
}

void DronePropellers::changeDronRotation() {
    transform().rotate(glm::vec3(0, wander_.range(-kMaxTurn, kMaxTurn), 0), true);
    invoke("changeDronRotation", kTurnEvery);
}

void DronePropellers::knockOut() {
    isCrashed = true;
    // changeDronRotation books its own successor, so without this the wreck would go on turning
    // every 4 s.
    cancelInvoke("changeDronRotation");
    const int wrecks = engine().physics().layerFromName(kWreckLayer);
    if (wrecks >= 0)
        object().setLayer(wrecks);
}

void DronePropellers::crash(const platform::SceneObject* other) {
    knockOut();
    playFirstEffect(object());
    game::playSound("vzrivSmall1");
    if (auto* body = object().getComponent<platform::Rigidbody>()) {
        body->useGravity = true;
        body->addRelativeForce(glm::vec3(0, 0, kKnockBack), platform::ForceMode::Impulse);
        body->addRelativeTorque(glm::vec3(0, 0, kSpin), platform::ForceMode::Impulse);
    }
    // Only a bullet or missile pays: a drone that flies into anything else crashes for nothing.
    if (!scm || !(has(other, "Bullet") || has(other, "missle")))
        return;
    if (scm->inventoryCurrentMission == kMission4) {
        scm->addPlayerScore(kMission4Score);
    } else {
        scm->addPlayerScore(kElsewherePay);
        scm->addPlayerMoney(kElsewherePay);
    }
}

void DronePropellers::onCollisionEnter(const platform::Collision& collision) {
    const platform::SceneObject* other = collision.gameObject.get();
    // knockOut sets isCrashed too, so a drone downed that way gets no blast, push or pay from a
    // later contact.
    if (!isCrashed)
        crash(other);
    if (!has(other, "Terrain") || isOnGround)
        return;
    // Later bounces on the terrain stop at the test above, so the effect and the removal are
    // started once.
    isOnGround = true;
    playFirstEffect(object());
    if (auto* sound = object().getComponent<platform::AudioSource>())
        sound->stop();
    scene().destroy(object(), kGroundSeconds);
}

} // namespace units
