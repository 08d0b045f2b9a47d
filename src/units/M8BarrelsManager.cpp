/*
 * Lets the first bullet contact destroy the barrel and leaves the explosion, pay and score to
 * blowUpTarget, shared with the trucks.
 */
#include "units/M8BarrelsManager.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/physics/Collision.h"
#include "units/UnitHelpers.h"

namespace units {

void M8BarrelsManager::reflect(platform::TypeBuilder<M8BarrelsManager>& t) {
    t.field("isDead", &M8BarrelsManager::isDead).field("myBigExplosion", &M8BarrelsManager::myBigExplosion);
}

void M8BarrelsManager::start() {
    scm = battle::Scene1Manager::find(scene());
}

void M8BarrelsManager::onCollisionEnter(const platform::Collision& collision) {
    if (isDead || !collision.gameObject || !game::contains(game::lowerName(*collision.gameObject), "bullet"))
        return;
    // Set before the call below, so that the last barrel already counts as gone when the director
    // is asked.
    isDead = true;
    blowUpTarget(*this, scm, myBigExplosion, kMoney, kScore);
}

} // namespace units
