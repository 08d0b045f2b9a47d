#pragma once
// Mission 5's armed river boat: it fires at player planes that fly over it and sinks when the stone
// dropped from the barrel lands on it; the mission-end check counts it gone by isDead.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class M5RiverBoat : public platform::Component {
public:
    static constexpr const char* typeName = "M5RiverBoat";
    static void reflect(platform::TypeBuilder<M5RiverBoat>& t);

    static constexpr int kBurst = 4;               // shots per plane that flies in, one a second
    static constexpr float kBulletImpulse = 50.0f; // N s along the bullet's forward axis
    static constexpr float kBulletSeconds = 1.0f;  // a bullet's copy lives this long

    bool isDead = false;                                 // sunk
    bool collided = false;                               // the stone has hit
    platform::Ref<platform::SceneObject> turret;         // the gun: turned to the plane, bullets start here
    platform::Ref<platform::SceneObject> bulletTemplate; // the boat's bullet
    platform::Ref<platform::SceneObject> myBigExplosion; // template copied when it sinks
    platform::Ref<battle::Scene1Manager> scm;            // the director, found at start

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onCollisionEnter(const platform::Collision& collision) override;

    // One bullet from the turret, the way it faces now.
    void shootOnPlayerPlane();
};

} // namespace units
