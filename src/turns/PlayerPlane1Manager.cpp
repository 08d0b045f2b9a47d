/*
 * Turns the contacts of one player plane into turn states and crash effects. Start finds the
 * director and the propeller's spin component, and the physics callbacks then do the work. A
 * collision is filtered by the other object's name and goes to the obstacle or the terrain branch,
 * which write the director's gameStatus and focused object. Two one-shot flags link the branches:
 * an obstacle crash still lets the later ground contact through, while the ground contact ends
 * both. The fixed step reads the same flags to stop the propeller and light the wreck's fire.
 */
#include "turns/PlayerPlane1Manager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics.h"
#include "turns/Crashes.h"

#include <algorithm>
#include <spdlog/spdlog.h>

using battle::GameStatus;

namespace turns {

// Neither scm nor propellerSpin_ is registered here; start looks both up.
void PlayerPlane1Manager::reflect(platform::TypeBuilder<PlayerPlane1Manager>& t) {
    t.field("planeIsCrashed", &PlayerPlane1Manager::planeIsCrashed);
    t.field("isDead", &PlayerPlane1Manager::isDead);
    t.field("rocket", &PlayerPlane1Manager::rocket);
    t.field("bigExplosion", &PlayerPlane1Manager::bigExplosion);
    t.field("vCam", &PlayerPlane1Manager::vCam);
    t.field("isHitedByRocket", &PlayerPlane1Manager::isHitedByRocket);
    t.field("isCollisionTrigger", &PlayerPlane1Manager::isCollisionTrigger);
    t.field("isCollisionTrigger_Ground", &PlayerPlane1Manager::isCollisionTrigger_Ground);
    t.field("isFire_SmallActivated", &PlayerPlane1Manager::isFire_SmallActivated);
    t.field("CoordinatesEnemyBase", &PlayerPlane1Manager::CoordinatesEnemyBase);
    t.field("hasCoordinatesEnemyBase", &PlayerPlane1Manager::hasCoordinatesEnemyBase);
}

void PlayerPlane1Manager::start() {
    scm = battle::Scene1Manager::find(scene());
    planeIsCrashed = false;
    isHitedByRocket = false;
    isCollisionTrigger = false;
    isCollisionTrigger_Ground = false;
    isFire_SmallActivated = false;
    hasCoordinatesEnemyBase = false;
    // Without such a child the reference stays empty and holdPropeller does nothing.
    if (platform::Transform* propeller = transform().find("propeller"))
        propellerSpin_ = propeller->object().getComponent("PropellerRotate");
}

void PlayerPlane1Manager::fixedUpdate() {
    holdPropeller();
    // The result is stored and passed back in on the next step, so the helper knows whether the
    // fire is already lit.
    isFire_SmallActivated = lightFireWhenSettled(object(), isCollisionTrigger_Ground, isFire_SmallActivated);
}

// The propeller spins on its own; it stands still while this plane is the one frozen in mid-air, and
// for good once the plane is hit or has lost it.
void PlayerPlane1Manager::holdPropeller() {
    if (!propellerSpin_)
        return;
    if (planeIsCrashed || isHitedByRocket || !propellerSpin_->transform().isChildOf(transform())) {
        propellerSpin_->setEnabled(false);
        // Dropping the reference makes the stop permanent: later steps return at the top and never
        // reach the line that enables the spin again.
        propellerSpin_ = nullptr;
        return;
    }
    const bool frozen = scm && scm->playerPlaneIsPaused && scm->activePlayerPlane.get() == &object();
    propellerSpin_->setEnabled(!frozen);
}

void PlayerPlane1Manager::onCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject)
        return;
    const std::string& n = collision.gameObject->name();
    const std::string l = game::lowerName(*collision.gameObject);
    if (n.starts_with("Bomb")) // our own bombs fall past us
        return;
    // This comes before the name filters below, so even a touch of an enemy or another player
    // plane, which does no more here, knocks the coordinates loose.
    if (hasCoordinatesEnemyBase)
        dropCoordinates();
    if (game::contains(l, "enemy"))
        return;
    // There is no return here: the contact goes on to the obstacle branch and crashes the plane as
    // well.
    if (game::contains(l, "electrical")) {
        game::playChildEffect(object(), "ElectricitySphere");
        game::playSound("electro1");
    }
    if (l.starts_with("player"))
        return;
    if (!scm) {
        spdlog::warn("PHYSICS: player plane '{}' has no director to report its contact to", name());
        return;
    }
    // After the ground contact every further touch counts as an obstacle, which the guard stops.
    if (!game::contains(l, "terrain") || isCollisionTrigger_Ground)
        hitObstacle(*scm, l);
    else
        hitTerrain(*scm);
}

void PlayerPlane1Manager::dropCoordinates() {
    // Cleared first, so one pickup is dropped at most once, even when the reference is empty.
    hasCoordinatesEnemyBase = false;
    if (!CoordinatesEnemyBase)
        return;
    CoordinatesEnemyBase->transform().setParent(nullptr, true);
    CoordinatesEnemyBase->transform().setPosition(transform().position());
    if (auto* sphere = CoordinatesEnemyBase->getComponent<platform::SphereCollider>())
        sphere->setEnabled(true); // it can be picked up again
}

void PlayerPlane1Manager::hitObstacle(battle::Scene1Manager& director, const std::string& other) {
    // The propeller test leaves before the flag is set, so a loose propeller does not use up the
    // one crash contact.
    if (isCollisionTrigger || game::contains(other, "propeller")) // a loose propeller is no obstacle
        return;
    isCollisionTrigger = true;
    destroyTrailBox(object());
    director.m_focusedObject = object();
    director.gameStatus = GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin;
    planeIsCrashed = true;
}

void PlayerPlane1Manager::hitTerrain(battle::Scene1Manager& director) {
    isCollisionTrigger_Ground = true;
    game::stopSound("planePike");
    explodeAt(bigExplosion ? bigExplosion : director.myBigExplosion, object());
    game::playSound("vzrivBig1");
    destroyTrailBox(object());
    director.m_focusedObject = object();
    // A rocket hit leaves gameStatus untouched. Otherwise the active plane reports its fall, while
    // an idle one leaves the list before the count is tested: with two planes listed, one remains
    // and the enemy's turn begins; with one listed, none remains and the mission fails.
    if (!isHitedByRocket) {
        if (director.activePlayerPlane == object()) {
            director.gameStatus = GameStatus::PLAYER_PLANE_FALL_ON_GROUND_Begin;
        } else {
            director.crashPlayerPlane();
            std::erase(director.PlayerCharecters, platform::Ref<platform::SceneObject>(object()));
            if (director.PlayerCharecters.empty()) {
                director.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
            } else {
                spdlog::debug("Столкнулся с чем то, пока был неактивный, передаю управление в "
                              "ENEMY_CHOOSING_AI_Begin");
                director.gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
            }
        }
    }
    // Later touches are routed to hitObstacle, which returns on this flag; without it they would
    // overwrite the state chosen above.
    isCollisionTrigger = true;
    planeIsCrashed = true;
}

void PlayerPlane1Manager::onTriggerEnter(platform::Collider& other) {
    if (!scm)
        return;
    launchRocketFromTrail(
        object(), other.object(), scm->activeEnemyPlane, rocket, ": В мой trail попал вражеский самолет - ",
        [](battle::Scene1Manager& m) { m.pause_Enemy_Plane(); }, *scm);
}

} // namespace turns
