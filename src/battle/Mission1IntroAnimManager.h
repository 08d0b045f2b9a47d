#pragma once
// Sits on mission 1's cut-scene model: the three intro clips end with events that move the director
// on, and call the fade and the motor sound on the way.

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class Mission1IntroAnimManager : public platform::Component {
public:
    static constexpr const char* typeName = "Mission1IntroAnimManager";
    static void reflect(platform::TypeBuilder<Mission1IntroAnimManager>& t);

    platform::Ref<platform::SceneObject> panelDarkIn; // the fade-to-dark panel darkIn shows

    void start() override;
    // The clips' last events: gameStatus = 7, 10 and 13.
    void setState_INTRO_MISSION1_ANIMATION1_End();
    void setState_INTRO_MISSION1_ANIMATION2_End();
    void setState_INTRO_MISSION1_ANIMATION3_End();
    void darkIn();           // shows panelDarkIn
    void enableMotorSound(); // enables this object's audio source (the plane's motor)

private:
    void writeState(GameStatus state);

    platform::Ref<Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace battle
