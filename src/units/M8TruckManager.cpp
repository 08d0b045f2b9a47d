/*
 * Lets the first bomb contact destroy the truck: it is marked dead, thrown, then passed to
 * blowUpTarget with its pay and score.
 */
#include "units/M8TruckManager.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/physics/Collision.h"
#include "units/UnitHelpers.h"

namespace units {

void M8TruckManager::reflect(platform::TypeBuilder<M8TruckManager>& t) {
    t.field("isDead", &M8TruckManager::isDead).field("myBigExplosion", &M8TruckManager::myBigExplosion);
}

void M8TruckManager::start() {
    scm = battle::Scene1Manager::find(scene());
}

void M8TruckManager::onCollisionEnter(const platform::Collision& collision) {
    // Bullets do not match here, unlike on the barrels; the object's name must contain "bomb" in
    // any case.
    if (isDead || !collision.gameObject || !game::contains(game::lowerName(*collision.gameObject), "bomb"))
        return;
    isDead = true;
    throwWreck(object(), kThrowUp, kRoll);
    blowUpTarget(*this, scm, myBigExplosion, kMoney, kScore);
}

} // namespace units
