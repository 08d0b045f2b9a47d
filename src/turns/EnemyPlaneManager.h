#pragma once
// Sits on each enemy plane and helicopter: spins its propellers, and brings it down when a rocket
// hits it (nothing else it touches harms it).

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

namespace battle {
class Scene1Manager;
}

namespace turns {

class EnemyPlaneManager : public platform::Component {
public:
    static constexpr const char* typeName = "EnemyPlaneManager";
    static void reflect(platform::TypeBuilder<EnemyPlaneManager>& t);

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    // The opponent's flying plane entered this plane's trail box: a rocket goes after this plane.
    void onTriggerEnter(platform::Collider& other) override;

    static constexpr float kPropellerDegreesPerSecond = 1000.0f; // spin of propellers and rotors
    static constexpr int kMoneyForKill = 50;                     // paid for a rocket kill
    static constexpr int kScoreForKill = 200;                    // scored for a rocket kill

    bool planeIsCrashed = false;                       // hit by a rocket and falling
    bool isDead = false;                               // out of the battle for good
    platform::Ref<platform::SceneObject> rocket;       // template: the rocket this plane's trail launches
    platform::Ref<platform::VirtualCamera> vCam;       // follows this plane when it is hit
    bool isHitedByRocket = false;                      // set by a rocket on impact
    platform::Ref<battle::Scene1Manager> scm;          // the director, found at start
    platform::Ref<platform::SceneObject> bigExplosion; // template shown on the terrain; else the director's
    platform::Ref<platform::SceneObject> propeller;    // propeller, or a helicopter's main rotor
    platform::Ref<platform::SceneObject> propeller2;   // a helicopter's tail rotor
    bool isCollisionTrigger_Ground = false;            // one-shot: the wreck reached the terrain
    bool isCollisionTrigger_Rocket = false;            // one-shot: a rocket hit it
    bool stopPropeller = false;                        // the propellers stand still (wreck on the ground)
    bool isFire_SmallActivated = false;                // one-shot: the wreck's fire is lit

private:
    void spinPropellers(float dt);
};

} // namespace turns
