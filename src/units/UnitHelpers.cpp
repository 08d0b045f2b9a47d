/*
 * Gives the units their shared steps for shooting, dying and reporting to the director. Shots go
 * through fireCopy, which fireGun wraps with a muzzle check and a sound. Wrecks are built from
 * stopAnimation, throwWreck and burnChild, while blowUpTarget joins blast, fire, pay and mission
 * check in one call. No state is kept here: the caller passes in its own references, and guards
 * against repeated deaths itself.
 */
#include "units/UnitHelpers.h"

#include "battle/Scene1Manager.h"

#include "game/Effects.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Rigidbody.h"
#include "units/TankBulletShoot.h"

#include <spdlog/spdlog.h>

namespace units {

namespace {
constexpr float kFlashSeconds = 1.0f;              // the muzzle-flash light stays on this long
constexpr glm::vec3 kFlamesUp{-90.0f, 0.0f, 0.0f}; // degrees: the small fire points up
constexpr glm::vec3 kOverTarget{0.0f, 2.0f, 0.0f}; // m: a target's explosion sits just above it
constexpr float kTargetBlastSeconds = 7.0f;        // the explosion's copy lives this long
} // namespace

// Handles both players because a unit may have either one; a missing component is skipped.
void stopAnimation(platform::SceneObject& unit) {
    if (auto* animator = unit.getComponent<platform::Animator>())
        animator->setEnabled(false);
    if (auto* animation = unit.getComponent<platform::Animation>())
        animation->setEnabled(false);
}

void throwWreck(platform::SceneObject& unit, float upImpulse, float rollImpulse) {
    auto* body = unit.getComponent<platform::Rigidbody>();
    if (!body)
        return;
    // Driven by its clips the unit is kinematic; the wreck must answer to forces and gravity.
    body->isKinematic = false;
    body->useGravity = true;
    // Both pushes use world axes, so the unit's heading does not turn them: a tank facing world
    // forward rolls sideways, while one facing across it pitches over its nose or tail.
    body->addForce(glm::vec3(0, 1, 0) * upImpulse, platform::ForceMode::Impulse);
    body->addTorque(glm::vec3(0, 0, 1) * rollImpulse, platform::ForceMode::Impulse);
}

// Only a unit with a child of exactly this name burns; for others the call does nothing.
void burnChild(platform::SceneObject& unit) {
    platform::Transform* fire = unit.transform().find("myFire1_Small");
    if (!fire)
        return;
    if (auto* fx = fire->object().getComponent<platform::ParticleEffect>())
        fx->play();
    fire->setEulerAngles(kFlamesUp);
}

TankBulletShoot* gunOn(const platform::Ref<platform::SceneObject>& muzzle, std::string_view unit) {
    TankBulletShoot* gun = muzzle ? muzzle->getComponent<TankBulletShoot>() : nullptr;
    if (!gun)
        spdlog::warn("CONTENT: '{}' has no gun muzzle with a TankBulletShoot", unit);
    return gun;
}

// Light and smoke are each optional, and the sound plays without them.
void fireMainGun(platform::Component& self, const platform::Ref<platform::SceneObject>& pointLight,
                 const platform::Ref<platform::SceneObject>& muzzle) {
    if (pointLight)
        pointLight->setActive(true);
    if (muzzle)
        if (auto* fx = muzzle->getComponentInChildren<platform::ParticleEffect>())
            fx->play();
    game::playSound("tankShoot");
    // Resolved by name on the calling component, so a unit that uses this helper must register a
    // disablePointLight operation.
    self.invoke("disablePointLight", kFlashSeconds);
}

platform::SceneObject* fireCopy(platform::Scene& scene, const platform::Ref<platform::SceneObject>& shot,
                                const glm::vec3& at, const glm::quat& rotation, float impulse, float lifetime,
                                std::string_view what, const glm::vec3* target) {
    if (!shot) {
        spdlog::warn("CONTENT: no template for {}", what);
        return nullptr;
    }
    platform::SceneObject& copy = scene.instantiate(*shot, at, rotation);
    copy.setActive(true); // a copy of a template kept switched off is switched off too
    // Replaces the rotation passed in, and must come before the push, which reads the copy's
    // forward: turned later, the shot would face the target but fly along the old direction.
    if (target)
        copy.transform().lookAt(*target);
    // Along the shot's own forward, turned once: a relative force built from the world forward
    // would turn it a second time.
    if (auto* body = copy.getComponent<platform::Rigidbody>())
        body->addForce(copy.transform().forward() * impulse, platform::ForceMode::Impulse);
    // A lifetime of zero or less schedules no removal, so the copy stays until something else ends
    // it.
    if (lifetime > 0.0f)
        scene.destroy(copy, lifetime);
    return &copy;
}

void fireGun(platform::Scene& scene, const platform::Ref<platform::SceneObject>& bullet,
             const platform::Ref<platform::SceneObject>& muzzle, float impulse, float lifetime,
             std::string_view unit) {
    if (!muzzle) {
        spdlog::warn("CONTENT: '{}' has no gun muzzle", unit);
        return;
    }
    const platform::Transform& at = muzzle->transform();
    // The sound depends on a copy having been made, so a gun without a bullet template stays
    // silent and logs under the unit's name.
    if (fireCopy(scene, bullet, at.position(), at.rotation(), impulse, lifetime, unit))
        game::playSound("bulletShoot2");
}

void reachAirport(platform::Ref<battle::Scene1Manager>& scm, const platform::Component& self,
                  std::string_view operation) {
    battle::Scene1Manager* m = battle::Scene1Manager::findFor(self, scm, operation);
    if (!m)
        return;
    // Outside a wave the state is left untouched and only a debug line is written.
    if (m->M4WaveIsRunning())
        m->gameStatus = battle::GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin;
    else
        spdlog::debug("DIRECTOR: {} by '{}' outside a wave ignored", operation, self.name());
}

void fillFromChild(platform::SceneObject& unit, platform::Ref<platform::SceneObject>& field,
                   std::string_view child) {
    // A reference set in the scene wins over the child. If neither exists the field stays empty,
    // so users of it must still test it.
    if (field)
        return;
    if (platform::Transform* t = unit.transform().find(child))
        field = t->object();
}

// Each call pays, so the caller must make sure it runs once per target. Blast, sound and fire come
// first and do not need the director; without one, the pay, focus and mission check are skipped.
void blowUpTarget(platform::Component& self, platform::Ref<battle::Scene1Manager>& scm,
                  const platform::Ref<platform::SceneObject>& explosion, int money, int score) {
    platform::SceneObject& target = self.object();
    // The offset is added in world space: a target at height 3 gets its explosion at height 5,
    // however it is tilted.
    game::playEffectAt(self.scene(), explosion, target.transform().position() + kOverTarget,
                       kTargetBlastSeconds, "the explosion of '" + target.name() + "'");
    game::playSound("vzrivBig1");
    burnChild(target);
    battle::Scene1Manager* m = battle::Scene1Manager::findFor(self, scm, target.name() + " destroyed");
    if (!m)
        return;
    m->addPlayerMoney(money);
    m->addPlayerScore(score);
    m->m_focusedObject = target;
    // Comes last, so money, score and focus are already in place if this death ends the mission.
    m->checkIfMissionEnd();
}

} // namespace units
