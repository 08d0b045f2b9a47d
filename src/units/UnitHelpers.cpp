#include "units/UnitHelpers.h"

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
} // namespace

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
    body->addForce(glm::vec3(0, 1, 0) * upImpulse, platform::ForceMode::Impulse);
    body->addTorque(glm::vec3(0, 0, 1) * rollImpulse, platform::ForceMode::Impulse);
}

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

void fireMainGun(platform::Component& self, const platform::Ref<platform::SceneObject>& pointLight,
                 const platform::Ref<platform::SceneObject>& muzzle) {
    if (pointLight)
        pointLight->setActive(true);
    if (muzzle)
        if (auto* fx = muzzle->getComponentInChildren<platform::ParticleEffect>())
            fx->play();
    game::playSound("tankShoot");
    self.invoke("disablePointLight", kFlashSeconds);
}

void fillFromChild(platform::SceneObject& unit, platform::Ref<platform::SceneObject>& field,
                   std::string_view child) {
    if (field)
        return;
    if (platform::Transform* t = unit.transform().find(child))
        field = t->object();
}

} // namespace units
