/*
 * Runs the boat's two separate reactions to physics. A player object entering the trigger turns
 * the turret and schedules a burst, and each scheduled shot then copies the bullet template from
 * the turret. A collision with a rock sinks the boat, which frees its body to fall, shows the
 * blast and hands the turn back through the director's state. isDead links the two: once it is
 * set, no new burst starts.
 */
#include "units/M5RiverBoat.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "units/UnitHelpers.h"

#include <spdlog/spdlog.h>

using battle::GameStatus;

namespace units {

namespace {
constexpr glm::vec3 kAbove{0.0f, 2.0f, 0.0f}; // m: the explosion sits over the boat
constexpr float kExplosionSeconds = 7.0f;     // the explosion's copy lives this long
} // namespace

void M5RiverBoat::reflect(platform::TypeBuilder<M5RiverBoat>& t) {
    t.field("isDead", &M5RiverBoat::isDead)
        .field("collided", &M5RiverBoat::collided)
        .field("turret", &M5RiverBoat::turret)
        .field("bulletTemplate", &M5RiverBoat::bulletTemplate)
        .field("myBigExplosion", &M5RiverBoat::myBigExplosion)
        .op("shootOnPlayerPlane", &M5RiverBoat::shootOnPlayerPlane);
}

// A turret that is still empty after this is caught by the checks in the trigger and in the shot.
void M5RiverBoat::start() {
    scm = battle::Scene1Manager::find(scene());
    fillFromChild(object(), turret, "turret");
}

void M5RiverBoat::onTriggerEnter(platform::Collider& other) {
    // The name is lowercased before the search, so "PlayerPlane" matches "player", as does any
    // other object with that word in its name.
    if (isDead || !game::contains(game::lowerName(other.object()), "player"))
        return;
    if (!turret) {
        spdlog::warn("CONTENT: river boat '{}' has no turret", name());
        return;
    }
    // Aimed once, where the plane is now: the burst does not follow it.
    turret->transform().lookAt(other.object().transform().position());
    // With a burst of 4 the delays are 0, 1, 2 and 3 s. Each shot reads the turret when it fires,
    // so a second plane that turns the gun also redirects the shots still waiting.
    for (int shot = 0; shot < kBurst; ++shot)
        invoke("shootOnPlayerPlane", static_cast<float>(shot));
}

void M5RiverBoat::shootOnPlayerPlane() {
    if (!turret || !bulletTemplate) {
        spdlog::warn("CONTENT: river boat '{}' has no turret or no bulletTemplate", name());
        return;
    }
    const platform::Transform& gun = turret->transform();
    platform::SceneObject& bullet = scene().instantiate(*bulletTemplate, gun.position(), gun.rotation());
    bullet.setActive(true);
    // The push is given in the bullet's own axes, so it leaves along the turret's forward; 50 N s
    // would give a 2 kg body 25 m/s. A template without a body still appears, but is not pushed.
    if (auto* body = bullet.getComponent<platform::Rigidbody>())
        body->addRelativeForce(glm::vec3(0.0f, 0.0f, kBulletImpulse), platform::ForceMode::Impulse);
    game::playSound("bulletShoot2");
    scene().destroy(bullet, kBulletSeconds);
}

void M5RiverBoat::onCollisionEnter(const platform::Collision& collision) {
    // Contacts with anything not named like a rock leave the boat afloat, and collided lets only
    // the first rock count.
    if (collided || !collision.gameObject || !game::contains(game::lowerName(*collision.gameObject), "rock"))
        return;
    collided = true;
    if (auto* body = getComponent<platform::Rigidbody>()) {
        // Gravity alone would not move a kinematic body, so both settings have to change.
        body->useGravity = true;
        body->isKinematic = false;
    }
    isDead = true;
    game::playEffectAt(scene(), myBigExplosion, transform().position() + kAbove, kExplosionSeconds,
                       "the boat's explosion");
    game::playSound("vzrivBig1");
    if (battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "M5RiverBoat sunk")) {
        // The focus is written before the state, so code acting on the new state already finds the
        // boat there.
        m->m_focusedObject = object();
        m->gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
    }
    // The hull goes down through the water instead of resting on the stone.
    if (auto* hull = getComponent<platform::CapsuleCollider>())
        scene().destroy(*hull);
}

} // namespace units
