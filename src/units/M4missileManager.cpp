#include "units/M4missileManager.h"

#include "platform/Scene.h"
#include "turns/Crashes.h"
#include "units/UnitHelpers.h"

namespace units {

void M4missileManager::reflect(platform::TypeBuilder<M4missileManager>& t) {
    t.field("smallExplosion", &M4missileManager::smallExplosion);
}

void M4missileManager::onCollisionEnter(const platform::Collision&) {
    if (exploded_)
        return;
    exploded_ = true;
    playEffectAt(scene(), smallExplosion, transform().position(), kExplosionSeconds,
                 "the missile's explosion");
    turns::playSound("vzrivSmall1");
    scene().destroy(object());
}

} // namespace units
