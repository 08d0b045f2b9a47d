#pragma once
// Mission 4's attack helicopters: they fly their clips towards the airfield, fire their guns and
// flares and one rocket at the tower when the clips say so, and fall when a missile hits them. A
// helicopter is dead once it has touched the ground; the last wave waits for helicopters 2 and 3.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class HelicopterManager : public platform::Component {
public:
    static constexpr const char* typeName = "HelicopterManager";
    static void reflect(platform::TypeBuilder<HelicopterManager>& t);

    // The one helicopter that fires its rocket by itself, a minute after it appears.
    static constexpr const char* kSelfFiringName = "M4EnemyHelicopter1";
    static constexpr float kSelfFiringDelay = 60.0f; // s from its start to its rocket
    static constexpr float kRocketImpulse = 20.0f;   // N s along the rocket's forward
    static constexpr float kRocketSeconds = 5.0f;    // a rocket burns out after this long
    static constexpr float kBulletImpulse = 20.0f;   // N s along the bullet's forward
    static constexpr float kBulletSeconds = 1.5f;    // a bullet's copy lives this long
    static constexpr float kWreckSeconds = 60.0f;    // a hit helicopter is switched off after this long
    static constexpr float kMainRotorSpeed = 500.0f; // degrees/s about the rotor's own up
    static constexpr float kTailRotorSpeed = 800.0f; // degrees/s about the rotor's own left

    platform::Ref<platform::VirtualCamera> vCamM4Helicopter1; // live while the rocket flies
    platform::Ref<platform::SceneObject> myBigExplosion;      // template: the blast of a hit
    platform::Ref<platform::SceneObject> myFlameThrower;      // template: fire carried after a hit
    platform::Ref<platform::SceneObject> rotorMain;           // empty: child "MainRotor"
    platform::Ref<platform::SceneObject> rotorBack;           // empty: child "model_tailRotor"
    platform::Ref<platform::SceneObject> rocketSpawnPosition; // where rockets start
    platform::Ref<platform::SceneObject> bulletSpawnPosition; // where bullets start, and their aim
    platform::Ref<platform::SceneObject> M4missle;            // template: the rocket
    platform::Ref<platform::SceneObject> M4bullet;            // template: the bullet
    platform::Ref<platform::SceneObject> M4AirportTower;      // the rocket's target
    platform::Ref<platform::SceneObject> myTeploZashita1;     // decoy flares
    platform::Ref<platform::SceneObject> myTeploZashita2;     // decoy flares
    bool isDead = false;                                      // has touched the ground
    platform::Ref<battle::Scene1Manager> scm;                 // the director, found at start
    platform::Ref<platform::SceneObject> missile;             // the rocket in flight
    platform::Ref<platform::SceneObject> fm;                  // the newest fire carried after a hit

    void start() override;
    void update() override;
    void onDisable() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    // The second legs of helicopters 1, 2 and 4 (helicopter 3 has one leg).
    void H1animation2Begin();
    void H2animation2Begin();
    void H4animation2Begin();
    void shootBullet();
    void shootRocketToAirport();
    void puskTeplozashita();
    void disableSceneObject();

private:
    void secondLeg(const char* state);
    void takeMissileHit();
    void touchGround();
    void giveCameraBack();

    // The camera that was live before the rocket's; it comes back once the rocket is gone, so the
    // turret's drags are read through the turret's view again.
    platform::Ref<platform::VirtualCamera> cameraBeforeRocket_;
    bool rocketCameraHeld_ = false;
};

} // namespace units
