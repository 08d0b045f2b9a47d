#pragma once
// Sits on each of the player's planes: what the turn and crash code know about that plane, and
// what its contacts do (an obstacle crashes it, the terrain finishes it).

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

#include <string>

namespace battle {
class Scene1Manager;
}

namespace turns {

class PlayerPlane1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "PlayerPlane1Manager";
    static void reflect(platform::TypeBuilder<PlayerPlane1Manager>& t);

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    // The opponent's flying plane entered this plane's trail box: a rocket goes after this plane.
    void onTriggerEnter(platform::Collider& other) override;

    bool planeIsCrashed = false;                       // crashed during its flight: it leaves no trail box
    bool isDead = false;                               // out of the battle for good
    platform::Ref<platform::SceneObject> rocket;       // template: the rocket this plane's trail launches
    platform::Ref<platform::SceneObject> bigExplosion; // template shown on the terrain; else the director's
    platform::Ref<platform::VirtualCamera> vCam;       // scene: the plane's own camera
    bool isHitedByRocket = false;                      // set by a rocket: the terrain leaves the state alone
    platform::Ref<battle::Scene1Manager> scm;          // the director, found at start
    bool isCollisionTrigger = false;                   // one-shot: the crash contact happened
    bool isCollisionTrigger_Ground = false;            // one-shot: the plane reached the terrain
    bool isFire_SmallActivated = false;                // one-shot: the wreck's fire is lit
    platform::Ref<platform::SceneObject> CoordinatesEnemyBase; // carried as a child while held
    bool hasCoordinatesEnemyBase = false;                      // the plane carries the coordinates

private:
    void holdPropeller();
    void dropCoordinates();
    void hitObstacle(battle::Scene1Manager& director, const std::string& other);
    void hitTerrain(battle::Scene1Manager& director);

    platform::Ref<platform::Component> propellerSpin_; // the spin of the child "propeller", while it has one
};

} // namespace turns
