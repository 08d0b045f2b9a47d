/*
 * Ends the missile at its first contact: the flag is raised, the explosion is placed and sounded,
 * and the missile's object is destroyed.
 */
#include "units/M4missileManager.h"

#include "game/Effects.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/Collision.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

namespace units {

void M4missileManager::reflect(platform::TypeBuilder<M4missileManager>& t) {
    t.field("smallExplosion", &M4missileManager::smallExplosion);
}

void M4missileManager::onCollisionEnter(const platform::Collision& collision) {
    if (exploded_)
        return;
    exploded_ = true;
    // The other object may be absent from the contact, so the log falls back to "?".
    spdlog::debug("MISSILE: hit '{}' at ({:.1f}, {:.1f}, {:.1f})",
                  collision.gameObject ? collision.gameObject->name() : std::string("?"),
                  transform().position().x, transform().position().y, transform().position().z);
    // The effect takes its place from the missile's own transform, so it comes before the destroy
    // call below.
    game::playEffectAt(scene(), smallExplosion, transform().position(), kExplosionSeconds,
                       "the missile's explosion");
    game::playSound("vzrivSmall1");
    scene().destroy(object());
}

} // namespace units
