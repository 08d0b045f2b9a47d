#pragma once
// An enemy drone: its four rotors spin; outside mission 4 it cruises and turns now and then (in
// mission 4 it flies on the push it was spawned with). A hit brings it down; the ground ends it.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class DronePropellers : public platform::Component {
public:
    static constexpr const char* typeName = "DronePropellers";
    static void reflect(platform::TypeBuilder<DronePropellers>& t);

    static constexpr float kTurnEvery = 4.0f;            // s between a cruising drone's turns
    static constexpr float kGroundSeconds = 5.0f;        // a wreck on the ground is removed after this long
    static constexpr int kMission4Score = 10;            // score for a drone shot down in mission 4
    static constexpr int kElsewherePay = 75;             // score and money for one shot down elsewhere
    static constexpr const char* kWreckLayer = "Wrecks"; // the layer a downed drone falls on

    float dronSpeed = 2.0f;               // m/s cruising outside mission 4
    float propellerRotateSpeed = 1000.0f; // degrees per second
    platform::Ref<platform::SceneObject> propeller1, propeller2, propeller3, propeller4; // the rotors
    bool isCrashed = false;                                                              // hit: it falls
    bool isOnGround = false; // the wreck has touched the terrain

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void changeDronRotation(); // a random turn about world up, and the next in 4 s

    // Out of the fight without a contact (the lightning): it stops flying and spinning, no longer
    // turns, and its wreck moves to the wreck layer, which the airfield does not meet.
    void knockOut();

private:
    void crash(const platform::SceneObject* other);

    // The wandering's own dice, seeded from the run's seed: ambient drones must not shift the
    // shared generator the battle's decisions draw from.
    platform::Random wander_;

    platform::Ref<battle::Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace units
