#pragma once
// Small pieces the ground units, the boat, the barrel and the buildings share. Every scene reference
// may be empty (a scene without that object); the helpers log once per call and go on.

#include "battle/GameStatus.h"
#include "platform/Object.h"

#include <glm/glm.hpp>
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

} // namespace units
