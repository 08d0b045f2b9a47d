#pragma once
// Sits on each of mission 4's fly-in groups (drones, tanks, helicopters): the fly-in clip's last
// event starts its wave. The first two groups hide themselves as they hand over.

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class M4Wave1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "M4Wave1Manager";
    static void reflect(platform::TypeBuilder<M4Wave1Manager>& t) {
        t.op("setState_INTRO_MISSION4_WAVE1_End", &M4Wave1Manager::setState_INTRO_MISSION4_WAVE1_End)
            .op("setState_INTRO_MISSION4_WAVE2_End", &M4Wave1Manager::setState_INTRO_MISSION4_WAVE2_End)
            .op("setState_INTRO_MISSION4_WAVE3_End", &M4Wave1Manager::setState_INTRO_MISSION4_WAVE3_End);
    }

    void start() override;
    void setState_INTRO_MISSION4_WAVE1_End(); // gameStatus = 34, then this object hides
    void setState_INTRO_MISSION4_WAVE2_End(); // gameStatus = 40, then this object hides
    void setState_INTRO_MISSION4_WAVE3_End(); // gameStatus = 46

private:
    void writeState(GameStatus state);

    platform::Ref<Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace battle
