#pragma once
// Small pieces the ground units, the boat, the barrel and the buildings share. Every scene reference
// may be empty (a scene without that object); the helpers log once per call and go on.

#include "battle/GameStatus.h"
#include "platform/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace platform {
class Component;
class Scene;
class SceneObject;
class VirtualCamera;
} // namespace platform

namespace battle {
class Scene1Manager;
}

namespace units {

class TankBulletShoot;

// A switched-on copy of a shot's template at that pose (turned to face `target` when one is given),
// pushed along its own forward by `impulse` (N s) and removed after lifetime seconds. nullptr
// (logged, naming `what`) without a template.
platform::SceneObject* fireCopy(platform::Scene& scene, const platform::Ref<platform::SceneObject>& shot,
                                const glm::vec3& at, const glm::quat& rotation, float impulse, float lifetime,
                                std::string_view what, const glm::vec3* target = nullptr);

// One machine-gun bullet from the muzzle's position and rotation, with "bulletShoot2"; logged (naming
// the unit) without a muzzle or a bullet.
void fireGun(platform::Scene& scene, const platform::Ref<platform::SceneObject>& bullet,
             const platform::Ref<platform::SceneObject>& muzzle, float impulse, float lifetime,
             std::string_view unit);

// A mission 4 attacker has reached the airfield: state 53, but only while a wave is being fought. A
// late unit must not write over a completion or over the reload after a wave (which would then wait
// for its advert for ever). `operation` names the caller in the log.
void reachAirport(platform::Ref<battle::Scene1Manager>& scm, const platform::Component& self,
                  std::string_view operation);

// The unit stops following its clips (animator and single-clip player alike).
void stopAnimation(platform::SceneObject& unit);

// Physics takes the wreck: its body turns dynamic with gravity, is thrown up and rolled about world
// forward (both impulses, N s and N m s). Nothing without a body.
void throwWreck(platform::SceneObject& unit, float upImpulse, float rollImpulse);

// The child "myFire1_Small" burns, its flames turned up.
void burnChild(platform::SceneObject& unit);

// The gun on a muzzle object, nullptr (logged) when the muzzle or its gun is missing.
TankBulletShoot* gunOn(const platform::Ref<platform::SceneObject>& muzzle, std::string_view unit);

// The tank's main gun: the flash light comes on for a second, the muzzle smoke plays, "tankShoot"
// sounds. `self` schedules its own disablePointLight.
void fireMainGun(platform::Component& self, const platform::Ref<platform::SceneObject>& pointLight,
                 const platform::Ref<platform::SceneObject>& muzzle);

// An own reference left empty by the scene: the child of that name, if there is one.
void fillFromChild(platform::SceneObject& unit, platform::Ref<platform::SceneObject>& field,
                   std::string_view child);

// A mission target is destroyed: the big explosion 2 m over it with "vzrivBig1", its own small fire,
// the pay, the director's camera on it and the mission-end check (asked once per death, by the caller's
// own guard). The explosion's copy is cleared after a while.
void blowUpTarget(platform::Component& self, platform::Ref<battle::Scene1Manager>& scm,
                  const platform::Ref<platform::SceneObject>& explosion, int money, int score);

} // namespace units
