/*
 * Flies one rocket from launch to removal as a small state machine stepped by fixedUpdate().
 * start() finds the director and arms the first phase, launch() kicks the body and queues two
 * delayed calls, and the second of these begins homing. A contact, or running out of homing time,
 * ends the flight, and the director then gets either a new game status or a call that resumes a
 * paused plane. Delayed calls are made by name, so the strings given to invoke() must match the
 * operations registered in reflect().
 */
#include "turns/RocketPlaneLaunch.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics.h"
#include "turns/Crashes.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/PlayerPlane1Manager.h"

#include <algorithm>
#include <array>
#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace turns {

namespace {

// The order must follow RocketScenario, because parseEnum() turns a position in this table
// straight into the enum value.
constexpr std::array<std::string_view, 10> kScenarioNames = {
    "None",
    "RocketLaunch_Begin",
    "RocketLaunch_Continue",
    "RocketLaunch_End",
    "RocketTargeting_Begin",
    "RocketTargeting_Continue",
    "RocketTargeting_End",
    "RocketConfuse_Begin",
    "RocketConfuse_Continue",
    "RocketConfuse_End",
};

// The rotation that looks along dir with world up, as the camera code builds it.
glm::quat lookRotation(const glm::vec3& dir) {
    // dir must have length 1. For dir (0,0,1) the right axis comes out as (1,0,0) and the up axis
    // below as (0,1,0), which is no rotation at all.
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), dir);
    // World up and a vertical dir are parallel, so their cross product is near zero and
    // normalizing it would give NaN. World z is used in place of up then.
    if (glm::dot(r, r) < 1e-12f) // straight up or down
        r = glm::cross(glm::vec3(0, 0, 1), dir);
    r = glm::normalize(r);
    // The columns are right, up and forward. The up axis needs no normalizing, as dir and r are
    // unit vectors at right angles.
    return glm::quat_cast(glm::mat3(r, glm::cross(dir, r), dir));
}

} // namespace

// The match is exact and case-sensitive; an unknown name returns false and leaves out as it was.
bool parseEnum(std::string_view name, RocketScenario& out) {
    const auto it = std::find(kScenarioNames.begin(), kScenarioNames.end(), name);
    if (it == kScenarioNames.end())
        return false;
    // "RocketTargeting_Continue" sits at position 5, the value of that enumerator.
    out = static_cast<RocketScenario>(it - kScenarioNames.begin());
    return true;
}

void RocketPlaneLaunch::reflect(platform::TypeBuilder<RocketPlaneLaunch>& t) {
    t.field("rocketTarget", &RocketPlaneLaunch::rocketTarget)
        .field("rocketOwner", &RocketPlaneLaunch::rocketOwner)
        .field("smallExplosion", &RocketPlaneLaunch::smallExplosion)
        .field("vCam", &RocketPlaneLaunch::vCam)
        .field("shootTeploButton", &RocketPlaneLaunch::shootTeploButton)
        .field("rocketScenario", &RocketPlaneLaunch::rocketScenario)
        .field("isRocketExplose", &RocketPlaneLaunch::isRocketExplose)
        .op("rocketDestroy", &RocketPlaneLaunch::rocketDestroy)
        .op("rocketDestroyWithDelay", &RocketPlaneLaunch::rocketDestroyWithDelay)
        .op("enableRocketCollider", &RocketPlaneLaunch::enableRocketCollider)
        .op("setState_RocketTargeting_Continue", &RocketPlaneLaunch::setState_RocketTargeting_Continue)
        .op("Unpause_Player_Plane", &RocketPlaneLaunch::Unpause_Player_Plane)
        .op("Unpause_Enemy_Plane", &RocketPlaneLaunch::Unpause_Enemy_Plane);
}

void RocketPlaneLaunch::start() {
    scm = Scene1Manager::find(scene());
    if (const Ref<SceneObject> cam = scene().find("VCamFollowRocket"))
        vCam = cam->getComponent<platform::VirtualCamera>();
    // Set after the lookups, so launch() can use the camera and the director. The kick itself
    // waits for the next physics step.
    rocketScenario = RocketScenario::RocketLaunch_Begin;
}

void RocketPlaneLaunch::fixedUpdate() {
    switch (rocketScenario) {
    case RocketScenario::RocketLaunch_Begin:
        launch();
        break;
    case RocketScenario::RocketTargeting_Continue:
        home(engine().time().deltaTime);
        break;
    default: // coasting, or done
        break;
    }
}

// Runs once per flight. The collider comes on after 1 s and homing after 4 s, so for 3 s the
// rocket can hit something while still coasting.
void RocketPlaneLaunch::launch() {
    if (auto* body = object().getComponent<platform::Rigidbody>()) {
        const glm::vec3 forward(0, 0, 1);
        // As an impulse the change of speed depends on the mass: 30 N s would add 15 m/s to a body
        // of 2 kg.
        body->addRelativeForce(forward * kLaunchImpulse, platform::ForceMode::Impulse);
        body->addRelativeTorque(forward * kLaunchSpin, platform::ForceMode::Impulse);
    }
    game::playSound("puskRaketi");
    if (vCam) {
        vCam->follow = object();
        vCam->lookAt = object();
        vCam->moveToTopOfPrioritySubqueue();
    }
    if (scm) {
        game::setActive(scm->panelControl, false);
        game::setActive(scm->buttonLightningShoot, false);
        game::setActive(scm->buttonBulletsShoot, false);
        game::setActive(scm->buttonBombThrower, false);
    }
    // Leaving the Begin phase here keeps the next physics step from kicking the rocket again and
    // queueing the calls twice.
    rocketScenario = RocketScenario::RocketLaunch_Continue;
    invoke("enableRocketCollider", kColliderDelay);
    invoke("setState_RocketTargeting_Continue", kHomingDelay);
}

void RocketPlaneLaunch::home(float dt) {
    homingSeconds_ += dt;
    // rocketDestroy() does not change the phase, so a rocket that blew up on contact may still be
    // in homing; the flag keeps it from burning out as well.
    if (homingSeconds_ > kHomingFuel && !isRocketExplose) {
        spdlog::debug("ROCKET: {} burnt out after {} s without a hit", object().name(), kHomingFuel);
        rocketDestroy();
        rocketScenario = RocketScenario::None;
        return;
    }
    platform::Transform& tr = transform();
    // With the target gone the rocket holds its heading and flies on until it hits something or
    // its homing time is up.
    if (rocketTarget) {
        const glm::vec3 g = rocketTarget->transform().position() - tr.position();
        const float length = glm::length(g);
        // Right on top of the target there is no direction to turn to; keep the heading.
        if (length > 1e-5f)
            tr.setRotation(
                glm::normalize(glm::slerp(tr.rotation(), lookRotation(g / length), kTurnRate * dt)));
    }
    tr.setPosition(tr.position() + tr.forward() * kHomingSpeed * dt);
    if (rocketTarget && scm && game::contains(game::lowerName(*rocketTarget), "player"))
        scm->buttonShootTeploEnable(); // the player may answer with a heat trap
}

// Decides the outcome by the name of what was hit, in lower case. "player" is tested before
// "enemy", so a name holding both counts as the player's.
void RocketPlaneLaunch::onCollisionEnter(const platform::Collision& collision) {
    if (isRocketExplose || !collision.gameObject)
        return;
    SceneObject& other = *collision.gameObject;
    const std::string l = game::lowerName(other);
    if (game::contains(l, "rocket")) {
        spdlog::debug("Ракета с толкнулась с {}", other.name());
        return;
    }
    // Set only after the rocket test above: touching another rocket does not use up the one
    // contact.
    isRocketExplose = true;
    // A heat trap fired just before the hit is too late: the blast it scheduled must not resume
    // the launcher a second time.
    cancelInvoke("rocketDestroy");
    if (!scm) {
        spdlog::warn("PHYSICS: rocket '{}' has no director to report its hit to", name());
        rocketDestroy();
        return;
    }
    scm->buttonShootTeploDisable();
    if (game::contains(l, "player"))
        hitPlayerPlane(*scm, other);
    else if (game::contains(l, "enemy"))
        hitEnemyPlane(*scm, other);
    else {
        spdlog::debug("Ракета с толкнулась с {}", other.name());
        rocketDestroy();
    }
}

void RocketPlaneLaunch::hitPlayerPlane(Scene1Manager& director, SceneObject& plane) {
    // Erased first, so that the emptiness test below counts only the planes that are left.
    std::erase(director.PlayerCharecters, Ref<SceneObject>(plane));
    const bool ended = director.checkIfMissionEnd();
    if (ended || director.PlayerCharecters.empty()) {
        // The last plane: the mission is over and the rocket brings the plane down itself. Where the
        // mission-end check keeps no rule for lost planes (mission 8) the loss is written here, or
        // the enemy's turns would go on with nobody left to fly.
        if (!ended)
            director.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        director.m_focusedObject = plane;
        director.crashPlayerPlane();
        finish();
        scene().destroy(object());
        return;
    }
    // With other planes left the rocket only marks this one as hit; it does not call
    // crashPlayerPlane().
    if (auto* manager = plane.getComponent<PlayerPlane1Manager>())
        manager->isHitedByRocket = true;
    finish();
    // If both sides are paused the enemy's plane is the one resumed; hitEnemyPlane() asks in the
    // opposite order. The hidden rocket has to exist until the delayed call, which removes it.
    if (director.enemyPlaneIsPaused)
        invoke("Unpause_Enemy_Plane", kUnpauseDelay);
    else if (!director.playerPlaneIsPaused) {
        // No plane is frozen in mid-flight, so there is nothing to resume and the player picks a
        // plane at once.
        director.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
        scene().destroy(object()); // nothing left for it to do
    } else
        invoke("Unpause_Player_Plane", kUnpauseDelay);
}

void RocketPlaneLaunch::hitEnemyPlane(Scene1Manager& director, SceneObject& plane) {
    std::erase(director.EnemyCharecters, Ref<SceneObject>(plane));
    if (auto* manager = plane.getComponent<EnemyPlaneManager>())
        manager->isHitedByRocket = true;
    finish();
    if (!director.playerPlaneIsPaused) {
        if (director.enemyPlaneIsPaused)
            invoke("Unpause_Enemy_Plane", kUnpauseDelay);
        else {
            // Neither side is waiting to fly on, so the turn goes to the enemy's choice without
            // the 5 s delay.
            director.gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
            scene().destroy(object()); // nothing left for it to do
        }
    } else
        invoke("Unpause_Player_Plane", kUnpauseDelay);
}

// Hides the rocket without destroying it. A caller that queues no resume call has to destroy it
// itself.
void RocketPlaneLaunch::finish() {
    rocketScenario = RocketScenario::None;
    object().setActive(false);
}

void RocketPlaneLaunch::rocketDestroy() {
    explodeAt(smallExplosion, object());
    game::playSound("vzrivSmall1");
    if (scm) {
        // The launcher's name tells which side to resume. If the launcher no longer exists the
        // name is empty, matches neither side, and nobody is resumed.
        const std::string owner = rocketOwner ? game::lowerName(*rocketOwner) : std::string();
        if (game::contains(owner, "player"))
            scm->unpause_Player_Plane();
        if (game::contains(owner, "enemy"))
            scm->unpause_Enemy_Plane();
        scm->buttonShootTeploDisable();
    }
    scene().destroy(object());
}

void RocketPlaneLaunch::rocketDestroyWithDelay() {
    // Queued under the name that onCollisionEnter() cancels, so a contact within these 2 s takes
    // the place of this blast.
    invoke("rocketDestroy", kHeatTrapDelay);
}

void RocketPlaneLaunch::enableRocketCollider() {
    if (auto* box = object().getComponent<platform::BoxCollider>())
        box->setEnabled(true);
}

void RocketPlaneLaunch::setState_RocketTargeting_Continue() {
    rocketScenario = RocketScenario::RocketTargeting_Continue;
}

void RocketPlaneLaunch::Unpause_Player_Plane() {
    if (scm)
        scm->unpause_Player_Plane();
    scene().destroy(object());
}

void RocketPlaneLaunch::Unpause_Enemy_Plane() {
    if (scm)
        scm->unpause_Enemy_Plane();
    scene().destroy(object());
}

} // namespace turns
