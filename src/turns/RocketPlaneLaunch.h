#pragma once
// The heat-seeking rocket: a copy of the rocket template of the plane whose trail box was entered,
// launched from the plane that flew in. It coasts under its launch impulse, homes on its target
// from 4 s, and on its contact downs a plane or blows up; the frozen launcher then flies on.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

#include <string_view>

namespace battle {
class Scene1Manager;
}

namespace turns {

// The rocket's phase. A rocket passes through 1, 2 and 5 and ends at 0; the rest are never set.
enum class RocketScenario {
    None = 0,
    RocketLaunch_Begin = 1,
    RocketLaunch_Continue = 2,
    RocketLaunch_End = 3,
    RocketTargeting_Begin = 4,
    RocketTargeting_Continue = 5,
    RocketTargeting_End = 6,
    RocketConfuse_Begin = 7,
    RocketConfuse_Continue = 8,
    RocketConfuse_End = 9,
};
bool parseEnum(std::string_view name, RocketScenario& out);

class RocketPlaneLaunch : public platform::Component {
public:
    static constexpr const char* typeName = "RocketPlaneLaunch";
    static void reflect(platform::TypeBuilder<RocketPlaneLaunch>& t);

    static constexpr float kLaunchImpulse = 30.0f; // N s along the rocket's forward axis
    static constexpr float kLaunchSpin = 1.0f;     // N m s about its forward axis: a slow roll
    static constexpr float kColliderDelay = 1.0f;  // s after launch before it can hit anything
    static constexpr float kHomingDelay = 4.0f;    // s after launch before it homes
    static constexpr float kTurnRate = 2.0f;       // share of the turn towards the target per second
    static constexpr float kHomingSpeed = 40.0f;   // m/s moved along its forward axis while homing
    static constexpr float kUnpauseDelay = 5.0f;   // s from a hit to the frozen plane's resume
    static constexpr float kHeatTrapDelay = 2.0f;  // s from a heat trap to the blast
    // s of homing before the rocket burns out and blows up in the air: a target inside its turning
    // circle would otherwise be circled for ever, its launcher frozen and the battle stuck.
    static constexpr float kHomingFuel = 20.0f;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    // Operations, also run as delayed calls by name.
    void rocketDestroy();          // small explosion, resumes the launcher, removes the rocket
    void rocketDestroyWithDelay(); // rocketDestroy in 2 s
    void enableRocketCollider();
    void setState_RocketTargeting_Continue();
    void Unpause_Player_Plane(); // resumes the player's plane, removes the rocket
    void Unpause_Enemy_Plane();  // resumes the enemy plane, removes the rocket

    platform::Ref<platform::SceneObject> rocketTarget;     // the plane to hit; set after the copy
    platform::Ref<platform::SceneObject> rocketOwner;      // the plane that launched it
    platform::Ref<platform::SceneObject> smallExplosion;   // template shown when it blows up in the air
    platform::Ref<platform::VirtualCamera> vCam;           // found at start on "VCamFollowRocket"
    platform::Ref<platform::SceneObject> shootTeploButton; // scene: kept for the scene files, unused
    RocketScenario rocketScenario = RocketScenario::None;  // current phase
    platform::Ref<battle::Scene1Manager> scm;              // the director, found at start
    bool isRocketExplose = false;                          // had its contact: later ones are ignored

private:
    void launch();
    void home(float dt);
    void hitPlayerPlane(battle::Scene1Manager& director, platform::SceneObject& plane);
    void hitEnemyPlane(battle::Scene1Manager& director, platform::SceneObject& plane);
    void finish(); // the rocket leaves the scene; its delayed calls still run

    float homingSeconds_ = 0; // game seconds spent homing
};

} // namespace turns
