#pragma once
// Sits on mission 5's cut-scene models: the take-off clip switches the engine sound and its last
// event starts the mission's set-up.

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class M5Intro1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "M5Intro1Manager";
    static void reflect(platform::TypeBuilder<M5Intro1Manager>& t) {
        t.op("setState_INTRO_MISSION5_ANIMATION1_End",
             &M5Intro1Manager::setState_INTRO_MISSION5_ANIMATION1_End)
            .op("playSoundAirplaneFW", &M5Intro1Manager::playSoundAirplaneFW);
    }

    void start() override;
    void setState_INTRO_MISSION5_ANIMATION1_End(); // gameStatus = 58
    // The planes leave the ground: "playerAirplaneStart" stops, "playerAirplaneForward" plays.
    void playSoundAirplaneFW();

private:
    platform::Ref<Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace battle
