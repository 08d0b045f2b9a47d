#pragma once
// Mission 10's launch site: the launch clip's events light the smoke, sound the launch and blow the
// rocket up; ten seconds later the mission is complete and black smoke stays over the site.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class M10BigRocketManager : public platform::Component {
public:
    static constexpr const char* typeName = "M10BigRocketManager";
    static void reflect(platform::TypeBuilder<M10BigRocketManager>& t);

    static constexpr float kAfterBlast = 10.0f; // s from the blast to the completion and the black smoke

    platform::Ref<platform::SceneObject> smokeEmission;     // smoke under the rocket before lift-off
    platform::Ref<platform::VirtualCamera> vCamMission10_2; // shows the blast
    platform::Ref<platform::SceneObject> bigExplosion;      // the blast where the rocket is
    platform::Ref<platform::SceneObject> MegaBumExplosion1; // the blast's two further fireballs
    platform::Ref<platform::SceneObject> MegaBumExplosion2;
    platform::Ref<platform::SceneObject> bigRocket;  // hidden in the blast
    platform::Ref<platform::SceneObject> BlackSmoke; // what stays afterwards
    platform::Ref<battle::Scene1Manager> scm;        // the director, found at start
    bool blown = false;                              // the blast happened; a second event does nothing

    void start() override;

    // The launch clip's events.
    void startSmokeEmission();
    void startPuskRaketiSound();
    void blowMegaBumExplosion();
    // Scheduled by the blast.
    void startBlackSmoke();
    void setState_Mission10_Completed_Begin();
};

} // namespace units
