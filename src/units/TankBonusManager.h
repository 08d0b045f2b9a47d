#pragma once
// Mission 9's bonus tanks: they stand on the ground, fire a burst of five bullets at most once in
// every 10-second window in which a player's plane comes within 100 m, and pay money and score when
// a bomb, a plane or a drone destroys them.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class TankBonusManager : public platform::Component {
public:
    static constexpr const char* typeName = "TankBonusManager";
    static void reflect(platform::TypeBuilder<TankBonusManager>& t);

    static constexpr float kRange = 100.0f;        // m: a plane nearer than this draws a burst
    static constexpr float kWindowSeconds = 10.0f; // at most one burst per window
    static constexpr int kBurstShots = 5;          // bullets in a burst
    static constexpr float kShotInterval = 0.2f;   // s before each bullet of a burst
    static constexpr float kBulletImpulse = 20.0f; // N s along the bullet's forward
    static constexpr float kBulletSeconds = 1.0f;  // a bullet's copy lives this long
    static constexpr int kKillMoney = 150;         // paid once, when destroyed
    static constexpr int kKillScore = 200;         // paid once, when destroyed

    bool doShootBullet = false;                          // scene: the tank fires at all
    bool isDead = false;                                 // destroyed
    platform::Ref<platform::SceneObject> myBigExplosion; // template: the blast when destroyed
    platform::Ref<platform::SceneObject> bulletTemplate; // copied for each shot
    platform::Ref<platform::SceneObject> dulo;           // gun muzzle; empty: child "muzzle"
    platform::Ref<platform::SceneObject> playerPlane1;   // watched for range
    platform::Ref<platform::SceneObject> playerPlane2;   // watched for range
    platform::Ref<battle::Scene1Manager> scm;            // the director, found at start
    bool isShooting = false;                             // a burst started in this window
    float m_Timer = 0.0f;                                // s into the current window

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

private:
    bool planeInRange() const;
    platform::Routine burst();
    void shoot();
};

} // namespace units
