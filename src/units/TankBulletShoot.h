#pragma once
// The machine gun on a ground unit's muzzle: once started it fires a bullet every 0.2 s until the
// unit's GunDisable cancels it.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace units {

class TankBulletShoot : public platform::Component {
public:
    static constexpr const char* typeName = "TankBulletShoot";
    static void reflect(platform::TypeBuilder<TankBulletShoot>& t);

    static constexpr float kFirstShotDelay = 0.5f; // s from beginShoot to the first bullet
    static constexpr float kShotInterval = 0.2f;   // s between bullets
    static constexpr float kBulletSeconds = 1.0f;  // a bullet's copy lives this long

    platform::Ref<platform::SceneObject> bulletTemplate; // copied for each shot
    float bulletSpeed = 20.0f;                           // N s along the bullet's own forward axis

    // Schedules Shoot after 0.5 s and then every 0.2 s.
    void beginShoot();
    // Cancels the pending and repeating shots.
    void stopShoot();
    // One bullet from the muzzle's position and rotation.
    void Shoot();
};

} // namespace units
