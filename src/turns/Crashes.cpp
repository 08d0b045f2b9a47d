/*
 * Carries out plane crashes and the pauses around a rocket launched from a trail box. State
 * handlers react to a player's plane hitting an obstacle or the ground, and the director's crash
 * methods work on m_focusedObject, which must be set beforehand: they add the explosion and
 * flames, let the plane fall and detach its propeller. The trail code freezes the opponent's
 * flight, saving its state, velocity and camera in the director, and sends a rocket from it
 * towards the plane whose trail was entered. The matching unpause method puts the saved values
 * back, unless the mission is complete.
 */
#include "turns/Crashes.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "turns/RocketPlaneLaunch.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cctype>
#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace turns {

namespace {

constexpr float kExplosionSeconds = 7.0f;        // a crash explosion's copy lives this long
// An impulse, so the gain in speed depends on the mass: 300 N s adds 3 m/s to a 100 kg body.
constexpr float kCrashShove = 300.0f;            // N s forward along the falling plane
constexpr float kCrashRoll = 500.0f;             // N m s of roll about the flight direction
constexpr float kPropellerLooseSeconds = 15.0f;  // a loose propeller lies about this long
constexpr float kPlayerPropellerShove = 10.0f;   // N s
constexpr float kPlayerPropellerSpin = 1000.0f;  // N m s
constexpr float kPlayerPropellerSpinDrag = 0.1f; // 1/s: it keeps spinning as it falls
constexpr float kEnemyPropellerShove = 10.0f;    // N s
constexpr float kEnemyPropellerSpin = 100.0f;    // N m s
constexpr float kEnemyPropellerSpinDrag = 1.0f;  // 1/s
// Compared with the length of the velocity, so it covers falling and sliding as well as forward
// motion.
constexpr float kSettledSpeed = 0.5f;            // m/s: below this the wreck is at rest
constexpr float kNextTurnDelay = 5.0f;           // s from a wreck on the ground to the enemy's turn
constexpr float kTrailMinSpeed = 0.5f;           // m/s: slower planes do not set off a trail box

// Gravity on, a shove forward and a roll, nothing holding it back: the plane goes down.
void makeFall(SceneObject& plane) {
    // The impulses come on top of the velocity the plane already has, and with both drags at zero
    // the body's own damping does not slow the fall or the roll.
    auto* body = plane.getComponent<platform::Rigidbody>();
    if (!body) {
        spdlog::warn("PHYSICS: crashed plane '{}' has no rigid body", plane.name());
        return;
    }
    body->useGravity = true;
    body->addRelativeForce(glm::vec3(0, 0, 1) * kCrashShove, platform::ForceMode::Impulse);
    body->angularDrag = 0.0f;
    body->drag = 0.0f;
    body->constraints = platform::RigidbodyConstraints::None;
    body->addRelativeTorque(glm::vec3(0, 0, 1) * kCrashRoll, platform::ForceMode::Impulse);
}

// Uses the focused plane without a check; crashPlayerPlane and crashEnemyPlane test it before they
// call this.
void crashCommon(Scene1Manager& m) {
    SceneObject& plane = *m.m_focusedObject;
    explodeAt(m.myBigExplosion, plane);
    game::playChildEffect(plane, "myFlameThrower_new");
    makeFall(plane);
}

// The propeller leaves the plane: its own body and a small capsule, and later it is cleared away.
platform::Rigidbody& loosen(SceneObject& propeller) {
    // Detached first, so the propeller stops following the plane and a later search among the
    // plane's children no longer finds it.
    propeller.transform().setParent(nullptr, true);
    // A propeller that already has a body keeps it, since the capsule and gravity work with
    // either.
    auto* body = propeller.getComponent<platform::Rigidbody>();
    if (!body)
        body = &propeller.addComponent<platform::Rigidbody>();
    auto& capsule = propeller.addComponent<platform::CapsuleCollider>();
    capsule.setRadius(0.1f);
    capsule.setHeight(1.5f);
    capsule.setDirection(0); // the blades lie across the nose
    body->useGravity = true;
    // The destruction is delayed, so the body returned below can still be pushed and spun by the
    // caller.
    propeller.scene().destroy(propeller, kPropellerLooseSeconds);
    return *body;
}

// Needs the crashed plane in m_focusedObject: the camera, the explosion and the fall all take it
// from there. Moving to the Continue state keeps the crash from being started again on the next
// dispatch.
void onObstacleCrash(Scene1Manager& m) {
    game::playSound("vzrivBig1");
    game::playSound("planePike");
    if (auto& cam = m.vCam_PlayerCrahedPlaneFollow) {
        cam->follow = m.m_focusedObject;
        cam->lookAt = m.m_focusedObject;
        cam->moveToTopOfPrioritySubqueue();
    }
    m.crashPlayerPlane();
    m.gameStatus = GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_Continue;
}

// Waits until neither side has an active plane, then gives the turn to the enemy. While either
// reference is still set, the state stays as it is and this check is repeated.
void onObstacleCrashWait(Scene1Manager& m) {
    if (!m.activeEnemyPlane && !m.activePlayerPlane)
        m.gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
}

// Ends the flight of a plane that reached the ground. The plane leaves the player's list, and the
// size of what remains decides between a failed mission and the enemy's turn.
void onWreckOnGround(Scene1Manager& m) {
    game::stopSound("planePike");
    game::playSound("vzrivBig1");
    // Run before the plane is taken off the list. If an obstacle crash has already detached the
    // propeller, only the explosion, flames and push are repeated.
    m.crashPlayerPlane();
    std::erase(m.PlayerCharecters, m.m_focusedObject);
    // The last plane is gone, so the mission fails at once and the delayed enemy turn below must
    // not be scheduled.
    if (m.PlayerCharecters.empty()) {
        m.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        m.skipClockTick();
        return;
    }
    m.gameStatus = GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Continue;
    // The target is given as a string, so renaming that operation means changing this text too.
    // With two planes before the crash, one is left and the enemy's turn is requested 5 s later.
    m.invoke("setState_ENEMY_CHOOSING_AI_Begin", kNextTurnDelay);
}

} // namespace

// Plays a copy of the template at the plane's position. The plane's name goes along only as a
// description of the occasion.
void explodeAt(const Ref<SceneObject>& explosionTemplate, SceneObject& plane) {
    game::playEffectAt(plane.scene(), explosionTemplate, plane.transform().position(), kExplosionSeconds,
                       "the crash of '" + plane.name() + "'");
}

bool lightFireWhenSettled(SceneObject& plane, bool onGround, bool fireLit) {
    if (!onGround || fireLit)
        return fireLit;
    auto* body = plane.getComponent<platform::Rigidbody>();
    // A wreck without a body has no speed to wait for and counts as settled.
    if (body && glm::length(body->velocity()) >= kSettledSpeed)
        return false;
    // Ends the flames crashCommon started, before the ground fire takes their place.
    game::stopChildEffect(plane, "myFlameThrower_new");
    if (platform::Transform* fire = plane.transform().find("myFire1_Small")) {
        if (auto* fx = fire->object().getComponent<platform::ParticleEffect>())
            fx->play();
        fire->setEulerAngles({-90.0f, 0.0f, 0.0f}); // flames point up whatever way the wreck lies
    }
    return true;
}

// The trail box is recognised by order alone: it is the plane's second box collider, so adding or
// reordering box colliders changes which one is used. A plane with a single box has no trail.
platform::BoxCollider* trailBoxOf(SceneObject& plane) {
    auto boxes = plane.getComponents<platform::BoxCollider>();
    // A box whose destruction was requested can still be listed, and counting it would let one
    // trail launch a second rocket.
    if (boxes.size() < 2 || boxes[1]->destroyRequested())
        return nullptr;
    return boxes[1];
}

void destroyTrailBox(SceneObject& plane) {
    if (platform::BoxCollider* box = trailBoxOf(plane))
        plane.scene().destroy(*box);
}

// Here plane is the owner of the trail and becomes the target, while intruder flew into the trail
// and becomes the launcher. The caller supplies the pause function that suits the intruder's side.
void launchRocketFromTrail(SceneObject& plane, SceneObject& intruder, const Ref<SceneObject>& activeOpponent,
                           const Ref<SceneObject>& rocketTemplate, std::string_view logLine,
                           void (*pause)(battle::Scene1Manager&), battle::Scene1Manager& director) {
    if (intruder.name() == "MyBase" || game::contains(intruder.name(), "Boat"))
        return;
    // Only the opponent's plane in its own flight counts; a frozen or settled plane passes.
    auto* body = intruder.getComponent<platform::Rigidbody>();
    // An empty activeOpponent never equals the intruder, so nothing is launched when the other
    // side has no plane in flight. At 0.4 m/s the intruder is ignored; at 0.5 m/s it counts.
    if (activeOpponent != Ref<SceneObject>(intruder) || !body ||
        glm::length(body->velocity()) < kTrailMinSpeed)
        return;
    spdlog::debug("{}{}{}", plane.name(), logLine, intruder.name());
    platform::BoxCollider* box = trailBoxOf(plane);
    if (!box)
        return;
    plane.scene().destroy(*box); // one trail box gives one rocket
    // Must follow the speed test above, because the director's pause methods set the velocity to
    // zero.
    pause(director);
    if (!rocketTemplate) {
        spdlog::warn("CONTENT: plane '{}' has no rocket template", plane.name());
        return;
    }
    // The rocket starts at the intruder's position and heading, so it overlaps its launcher at
    // first.
    SceneObject& rocket = plane.scene().instantiate(*rocketTemplate, intruder.transform().position(),
                                                    intruder.transform().rotation());
    if (auto* launch = rocket.getComponent<RocketPlaneLaunch>()) {
        launch->rocketOwner = intruder;
        launch->rocketTarget = plane;
    } else
        spdlog::warn("CONTENT: rocket template '{}' has no RocketPlaneLaunch", rocketTemplate->name());
    // Born inside its launcher and homing on a target that may be close by, the rocket can turn back
    // through the plane that fired it; it never meets that plane.
    if (auto* rocketBody = rocket.getComponent<platform::Rigidbody>())
        rocketBody->ignoreCollisionWith(*body);
    // Activation comes last, once the owner, the target and the ignored collision are set.
    rocket.setActive(true);
}

// The ground crash's Continue state gets no handler here; the delayed call made in onWreckOnGround
// moves the turn on. The obstacle crash has one because it waits on a condition, not on a time.
void registerCrashHandlers(battle::DispatchTable& table) {
    using S = GameStatus;
    table.add(S::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin, onObstacleCrash);
    table.add(S::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_Continue, onObstacleCrashWait);
    table.add(S::PLAYER_PLANE_FALL_ON_GROUND_Begin, onWreckOnGround);
}

} // namespace turns

namespace battle {

// Hides the flight controls and weapon buttons before the crash begins, so the player cannot steer
// or fire from a falling plane. It acts on the focused plane, whatever activePlayerPlane holds.
void Scene1Manager::crashPlayerPlane() {
    if (!m_focusedObject) {
        spdlog::warn("PHYSICS: crashPlayerPlane with no focused plane");
        return;
    }
    game::setActive(panelControl, false);
    game::setActive(buttonBombThrower, false);
    game::setActive(buttonBulletsShoot, false);
    game::setActive(buttonLightningShoot, false);
    turns::crashCommon(*this);
    crashPlayerPropeller();
}

void Scene1Manager::crashEnemyPlane() {
    if (!m_focusedObject) {
        spdlog::warn("PHYSICS: crashEnemyPlane with no focused plane");
        return;
    }
    turns::crashCommon(*this);
    // The type is read from the object's name, so a jet must keep "L39" in it to skip this step.
    if (!game::contains(m_focusedObject->name(), "L39")) // jets have no propeller to lose
        crashEnemyPropeller();
}

// Does nothing when the plane has no "propeller" child, which is also the case once an earlier
// crash has detached it.
void Scene1Manager::crashPlayerPropeller() {
    platform::Transform* t = m_focusedObject ? m_focusedObject->transform().find("propeller") : nullptr;
    if (!t)
        return;
    SceneObject& propeller = t->object();
    // Its own rotation component is switched off before the rigid body takes over the motion.
    if (platform::Component* spin = propeller.getComponent("PropellerRotate"))
        spin->setEnabled(false);
    platform::Rigidbody& body = turns::loosen(propeller);
    const glm::vec3 fwd = propeller.transform().forward();
    body.addRelativeForce(fwd * turns::kPlayerPropellerShove, platform::ForceMode::Impulse);
    body.addRelativeTorque(fwd * turns::kPlayerPropellerSpin, platform::ForceMode::Impulse);
    body.angularDrag = turns::kPlayerPropellerSpinDrag;
}

// Enemy planes name the part "MainPropeller", so the search differs from the player's.
void Scene1Manager::crashEnemyPropeller() {
    platform::Transform* t = m_focusedObject ? m_focusedObject->transform().find("MainPropeller") : nullptr;
    if (!t)
        return;
    SceneObject& propeller = t->object();
    // Read before loosen(), which adds a body where there is none; afterwards the two cases could
    // not be told apart.
    const bool hadBody = propeller.getComponent<platform::Rigidbody>() != nullptr;
    const platform::Transform& plane = m_focusedObject->transform();
    platform::Rigidbody& body = turns::loosen(propeller);
    if (!hadBody) {
        body.addForce(plane.forward() * turns::kEnemyPropellerShove, platform::ForceMode::Impulse);
        body.addRelativeTorque(plane.up() * turns::kEnemyPropellerSpin, platform::ForceMode::Impulse);
    } else {
        const glm::vec3 fwd = propeller.transform().forward();
        body.addRelativeForce(fwd * turns::kEnemyPropellerShove, platform::ForceMode::Impulse);
        body.addRelativeTorque(fwd * turns::kEnemyPropellerSpin, platform::ForceMode::Impulse);
    }
    // Ten times the player's value of 0.1, so an enemy's propeller loses its spin much sooner.
    body.angularDrag = turns::kEnemyPropellerSpinDrag;
}

// Both pause methods store into the same remembered fields, so a pause has to be ended by its own
// unpause before another begins. A second pause would overwrite the saved velocity, with zero if
// it is the same plane.
void Scene1Manager::pause_Player_Plane() {
    rememberedGameStatus = gameStatus;
    platform::Rigidbody* body = game::bodyOf(activePlayerPlane);
    if (!body) {
        spdlog::debug("Пытаюсь поставить активного игрока на паузу, но activePlayerPlane = null");
        return;
    }
    // Saved before the next line clears it; resume() gives exactly this vector back.
    rememberedPlaneVelocity = body->velocity();
    body->setVelocity(glm::vec3(0.0f));
    rememberedActiveCamera = engine().cameras().liveCamera();
    playerPlaneIsPaused = true;
}

// The same steps for the enemy's plane, with its own flag. That flag is set only when a body was
// found and stopped.
void Scene1Manager::pause_Enemy_Plane() {
    rememberedGameStatus = gameStatus;
    platform::Rigidbody* body = game::bodyOf(activeEnemyPlane);
    if (!body) {
        spdlog::debug("Пытаюсь поставить активного врага на паузу, но activeEnemyPlane = null");
        return;
    }
    rememberedPlaneVelocity = body->velocity();
    body->setVelocity(glm::vec3(0.0f));
    rememberedActiveCamera = engine().cameras().liveCamera();
    enemyPlaneIsPaused = true;
}

namespace {
// Restores what the pause saved. Without a remembered camera the live one stays, and the state set
// last returns the director to where the flight was interrupted.
void resume(Scene1Manager& m, platform::Rigidbody& body) {
    body.setVelocity(m.rememberedPlaneVelocity);
    if (m.rememberedActiveCamera)
        m.rememberedActiveCamera->moveToTopOfPrioritySubqueue();
    m.gameStatus = m.rememberedGameStatus;
}
} // namespace

void Scene1Manager::unpause_Player_Plane() {
    // Cleared before the early returns, so the pause ends even if the mission is complete or the
    // plane is gone.
    playerPlaneIsPaused = false;
    // The last kill may complete the mission while the flight waits; the completion keeps the flow.
    if (missionComleted)
        return;
    // The plane's attitude is put right before resume() gives it its velocity back.
    planeTransformInAirNormalization(activePlayerPlane);
    platform::Rigidbody* body = game::bodyOf(activePlayerPlane);
    if (!body) {
        spdlog::debug("Пытюсь анпаузить активный самолет игрока, а activePlayerPlane = null");
        // With no plane left to fly on, the remembered state would wait for a flight that cannot
        // end, so the turn passes to the enemy.
        gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
        return;
    }
    resume(*this, *body);
}

// Mirrors the player's version; if the enemy's plane is gone, the turn goes to the player's choice
// of plane.
void Scene1Manager::unpause_Enemy_Plane() {
    enemyPlaneIsPaused = false;
    // The last kill may complete the mission while the flight waits; the completion keeps the flow.
    if (missionComleted)
        return;
    planeTransformInAirNormalization(activeEnemyPlane);
    platform::Rigidbody* body = game::bodyOf(activeEnemyPlane);
    if (!body) {
        spdlog::debug("Пытюсь анпаузить активный самолет врага, а activeEnemyPlane = null");
        gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        return;
    }
    resume(*this, *body);
}

// Each name is a string separate from the method pointer, so renaming a method in C++ leaves its
// registered name as it was.
void Scene1Manager::reflectContacts(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("crashPlayerPlane", &Scene1Manager::crashPlayerPlane)
        .op("crashEnemyPlane", &Scene1Manager::crashEnemyPlane)
        .op("crashPlayerPropeller", &Scene1Manager::crashPlayerPropeller)
        .op("crashEnemyPropeller", &Scene1Manager::crashEnemyPropeller)
        .op("pause_Player_Plane", &Scene1Manager::pause_Player_Plane)
        .op("unpause_Player_Plane", &Scene1Manager::unpause_Player_Plane)
        .op("pause_Enemy_Plane", &Scene1Manager::pause_Enemy_Plane)
        .op("unpause_Enemy_Plane", &Scene1Manager::unpause_Enemy_Plane);
}

} // namespace battle
