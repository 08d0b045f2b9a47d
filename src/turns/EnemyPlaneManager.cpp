/*
 * Runs an enemy plane's crash as two ordered one-shot steps. A rocket contact marks the plane
 * crashed, hands it to the director and pays the player; only after that does a terrain contact
 * set off the explosion, stop the propellers and have the director test for the mission's end. The
 * fixed step turns the propellers and passes the ground flag on to the wreck's fire. Contacts do
 * nothing unless start has found the director.
 */
#include "turns/EnemyPlaneManager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics.h"
#include "turns/Crashes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

using battle::GameStatus;

namespace turns {

namespace {
constexpr int kRotorMission = 9; // the only mission whose helicopters spin their rotors here
} // namespace

void EnemyPlaneManager::reflect(platform::TypeBuilder<EnemyPlaneManager>& t) {
    t.field("planeIsCrashed", &EnemyPlaneManager::planeIsCrashed);
    t.field("isDead", &EnemyPlaneManager::isDead);
    t.field("rocket", &EnemyPlaneManager::rocket);
    t.field("vCam", &EnemyPlaneManager::vCam);
    t.field("isHitedByRocket", &EnemyPlaneManager::isHitedByRocket);
    t.field("bigExplosion", &EnemyPlaneManager::bigExplosion);
    t.field("propeller", &EnemyPlaneManager::propeller);
    t.field("propeller2", &EnemyPlaneManager::propeller2);
    t.field("isCollisionTrigger_Ground", &EnemyPlaneManager::isCollisionTrigger_Ground);
    t.field("isCollisionTrigger_Rocket", &EnemyPlaneManager::isCollisionTrigger_Rocket);
    t.field("stopPropeller", &EnemyPlaneManager::stopPropeller);
    t.field("isFire_SmallActivated", &EnemyPlaneManager::isFire_SmallActivated);
}

// Crash flags loaded through reflection are overwritten here, so a plane begins uncrashed whatever
// the scene stored.
void EnemyPlaneManager::start() {
    scm = battle::Scene1Manager::find(scene());
    planeIsCrashed = false;
    isHitedByRocket = false;
    isCollisionTrigger_Ground = false;
    isCollisionTrigger_Rocket = false;
    stopPropeller = false;
    isFire_SmallActivated = false;
}

void EnemyPlaneManager::fixedUpdate() {
    if (!stopPropeller)
        spinPropellers(engine().time().deltaTime);
    // The result is stored as the next step's guard, so a fire once lit stays recorded as lit.
    isFire_SmallActivated = lightFireWhenSettled(object(), isCollisionTrigger_Ground, isFire_SmallActivated);
}

void EnemyPlaneManager::spinPropellers(float dt) {
    const float degrees = kPropellerDegreesPerSecond * dt;
    if (!game::nameHas(object(), "heli")) {
        if (propeller)
            propeller->transform().rotate({0.0f, degrees, 0.0f}); // blades across its up axis
        return;
    }
    // Helicopters need the director for the mission number; the planes handled above turn without
    // one.
    if (!scm || scm->inventoryCurrentMission != kRotorMission)
        return;
    if (propeller)
        propeller->transform().rotate({0.0f, degrees, 0.0f});
    if (propeller2)
        propeller2->transform().rotate({-degrees, 0.0f, 0.0f}); // about its own left axis
}

void EnemyPlaneManager::onCollisionEnter(const platform::Collision& collision) {
    if (!scm || !collision.gameObject)
        return;
    battle::Scene1Manager& director = *scm;
    const std::string l = game::lowerName(*collision.gameObject);
    // A plane in its own flight passes through everything.
    if (director.gameStatus == GameStatus::ENEMY_PLANE_MOVE_Continue || game::contains(l, "propeller") ||
        (game::contains(l, "playerplane") && !planeIsCrashed))
        return;
    // The child is the condition for the sound as well, and no guard is set, so each new
    // electrical contact plays both again.
    if (game::contains(l, "electrical") && object().transform().find("ElectricitySphere")) {
        game::playChildEffect(object(), "ElectricitySphere");
        game::playSound("electro1");
    }
    if (game::contains(l, "rocket") && !isCollisionTrigger_Rocket) {
        // Raised first, so a second rocket contact cannot pay the reward twice.
        isCollisionTrigger_Rocket = true;
        if (vCam) {
            vCam->follow = object();
            vCam->lookAt = object();
            vCam->moveToTopOfPrioritySubqueue();
        }
        game::playSound("vzrivSmall1");
        game::playSound("planePike");
        // The focus is set before the crash call, the same order the enemy's turn start uses.
        // planeIsCrashed goes up only once that call has returned.
        director.m_focusedObject = object();
        director.crashEnemyPlane();
        planeIsCrashed = true;
        director.addPlayerMoney(kMoneyForKill);
        director.addPlayerScore(kScoreForKill);
    }
    // For contacts in the order terrain, rocket, terrain, only the last one gets in: the first
    // lacks the rocket flag. A further terrain contact is stopped by the ground flag.
    if (game::contains(l, "terrain") && !isCollisionTrigger_Ground && isCollisionTrigger_Rocket) {
        isCollisionTrigger_Ground = true;
        stopPropeller = true;
        game::stopSound("planePike");
        explodeAt(bigExplosion ? bigExplosion : director.myBigExplosion, object());
        game::playSound("vzrivBig1");
        director.m_focusedObject = object();
        director.checkIfMissionEnd(); // ends the mission at once when that was the last enemy
    }
}

void EnemyPlaneManager::onTriggerEnter(platform::Collider& other) {
    if (!scm)
        return;
    // This plane owns the trail and the player's active plane is the opponent, so other intruders
    // launch nothing. The lambda captures nothing because the parameter is a plain function
    // pointer.
    launchRocketFromTrail(
        object(), other.object(), scm->activePlayerPlane, rocket, ": В мой trail влетел другой самолет - ",
        [](battle::Scene1Manager& m) { m.pause_Player_Plane(); }, *scm);
}

} // namespace turns
