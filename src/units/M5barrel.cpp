/*
 * Answers a bullet's hit by blowing up the barrel and releasing the stone. The order matters: the
 * stone is detached before the barrel is destroyed, the camera moves to it, and only then is its
 * body freed and pushed.
 */
#include "units/M5barrel.h"

#include "game/Effects.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

namespace units {

namespace {
constexpr float kExplosionSeconds = 7.0f; // the explosion's copy lives this long
} // namespace

void M5barrel::reflect(platform::TypeBuilder<M5barrel>& t) {
    t.field("mySmallExplosion", &M5barrel::mySmallExplosion)
        .field("vCamFollowStone", &M5barrel::vCamFollowStone)
        .field("stoneToFall", &M5barrel::stoneToFall);
}

void M5barrel::onCollisionEnter(const platform::Collision& collision) {
    // The name test ignores case, and other contacts, including ones without an object, do
    // nothing.
    if (!collision.gameObject || !game::contains(game::lowerName(*collision.gameObject), "bullet"))
        return;
    game::playEffectAt(scene(), mySmallExplosion, transform().position(), kExplosionSeconds,
                       "the barrel's explosion");
    game::playSound("vzrivSmall1");
    // The stone may hang below the barrel in the scene: it must outlive the barrel.
    if (stoneToFall && stoneToFall->transform().isChildOf(transform()))
        stoneToFall->transform().setParent(nullptr, true);
    scene().destroy(object());
    // This comes before the check for a stone, so the view changes even when there is nothing to
    // drop.
    game::makeLive(vCamFollowStone);
    if (!stoneToFall) {
        spdlog::warn("CONTENT: barrel '{}' has no stone to drop", name());
        return;
    }
    // A kinematic body ignores forces, so it is released before the shove. The shove follows the
    // stone's forward axis, so the way the stone is turned in the scene decides where it goes.
    if (auto* body = stoneToFall->getComponent<platform::Rigidbody>()) {
        body->isKinematic = false; // held in place until now
        body->useGravity = true;
        body->addForce(stoneToFall->transform().forward() * kStoneShove, platform::ForceMode::Impulse);
    }
}

} // namespace units
