/*
 * Handles two events on a building: a bomb striking it, and an enemy plane flying into its
 * trigger. A strike shows the explosion and fines the player; a plane drops a bomb aimed at the
 * building, and a delayed call ends that run. Two flags keep either event from being handled again
 * until destroyBombWithDelay clears both.
 */
#include "units/CrashBuilding.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "turns/EnemyPlaneManager.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

namespace units {

namespace {
constexpr float kExplosionSeconds = 7.0f; // explosion copies live this long
// Compared with a strict >, so mission 7 still takes the smaller fine and mission 8 the larger.
constexpr int kLateMission = 7;           // missions after this one take the larger fine
} // namespace

void CrashBuilding::reflect(platform::TypeBuilder<CrashBuilding>& t) {
    // The op is entered under the same name that onTriggerEnter passes to invoke; rename both
    // together.
    t.field("BombEnemy", &CrashBuilding::BombEnemy)
        .field("myBigExplosion", &CrashBuilding::myBigExplosion)
        .field("mySmallExplosion", &CrashBuilding::mySmallExplosion)
        .field("bombTouchedBuilding", &CrashBuilding::bombTouchedBuilding)
        .field("planeTouchedBuilding", &CrashBuilding::planeTouchedBuilding)
        .op("destroyBombWithDelay", &CrashBuilding::destroyBombWithDelay);
}

void CrashBuilding::start() {
    scm = battle::Scene1Manager::find(scene());
    // Both flags are reflected fields, so values set before the start are dropped here.
    bombTouchedBuilding = false;
    planeTouchedBuilding = false;
}

void CrashBuilding::onCollisionEnter(const platform::Collision& collision) {
    const platform::Ref<platform::SceneObject>& bomb = collision.gameObject;
    // One bomb can touch several times: the flag and the destroy request each stop a second fine
    // for it.
    if (bombTouchedBuilding || !bomb || bomb->destroyRequested() ||
        !game::contains(game::lowerName(*bomb), "bomb"))
        return;
    bombTouchedBuilding = true;
    game::playEffectAt(scene(), myBigExplosion, bomb->transform().position(), kExplosionSeconds,
                       "a bomb on a building");
    game::stopSound("bombaPadaet");
    game::playSound("vzrivBig1");
    if (auto* fire = getComponentInChildren<platform::ParticleEffect>())
        fire->play();
    scene().destroy(*bomb); // its own contact code still runs for this contact and ends the bomb turn
    // Effects and the bomb's removal come first, so they happen even when no director is found;
    // only the fine is skipped.
    battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "CrashBuilding bomb hit");
    if (!m)
        return;
    m->addPlayerScore(-kScorePenalty);
    m->addPlayerMoney(m->inventoryCurrentMission > kLateMission ? -kLateMoneyPenalty : -kMoneyPenalty);
}

void CrashBuilding::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& plane = other.object();
    if (planeTouchedBuilding || !game::contains(game::lowerName(plane), "enemy"))
        return;
    const auto* enemy = plane.getComponent<turns::EnemyPlaneManager>();
    // Returning before the flag is set leaves the building open to the next plane.
    if (!enemy || enemy->isHitedByRocket)
        return; // a plane hit by a rocket drops nothing
    planeTouchedBuilding = true;
    if (BombEnemy) {
        platform::SceneObject& drop =
            scene().instantiate(*BombEnemy, plane.transform().position(), plane.transform().rotation());
        // Replaces the plane's rotation given at creation, so the bomb faces the building's origin
        // whatever the plane's heading.
        drop.transform().lookAt(transform().position());
        drop.setActive(true);
        enemyBomb = drop;
    } else {
        spdlog::warn("CONTENT: building '{}' has no BombEnemy template", name());
    }
    game::playSound("bombaPadaet");
    // Runs even without a template, because the delayed call is also what clears the flags.
    invoke("destroyBombWithDelay", kBombRunSeconds);
}

void CrashBuilding::destroyBombWithDelay() {
    if (platform::SceneObject* drop = enemyBomb.get()) {
        // Copied before the destroy, as the explosion is placed there afterwards.
        const glm::vec3 at = drop->transform().position();
        scene().destroy(*drop);
        enemyBomb.reset();
        if (mySmallExplosion) {
            // glm::quat takes w first, so this is the identity: the explosion stands unrotated.
            platform::SceneObject& fx = scene().instantiate(*mySmallExplosion, at, glm::quat(1, 0, 0, 0));
            fx.setActive(true);
            if (auto* burst = fx.getComponentInChildren<platform::ParticleEffect>())
                burst->play();
            scene().destroy(fx, kExplosionSeconds);
        }
        game::playSound("vzrivSmall1");
    }
    // The run is over either way: a bomb that already burst on something must not leave the
    // building deaf to every later bomb and plane.
    bombTouchedBuilding = false;
    planeTouchedBuilding = false;
}

} // namespace units
