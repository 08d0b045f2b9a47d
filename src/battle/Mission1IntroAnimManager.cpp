/*
 * Receives the events of mission 1's intro clips and passes their ends to the director as game
 * states. For each End state written here, registerMission1Handlers has a handler that starts the
 * next clip or, after the third, the player's turn. The fade and the motor sound are handled
 * locally, without the director.
 */
#include "battle/Mission1IntroAnimManager.h"

#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"

#include <spdlog/spdlog.h>

namespace battle {

void Mission1IntroAnimManager::reflect(platform::TypeBuilder<Mission1IntroAnimManager>& t) {
    using M = Mission1IntroAnimManager;
    t.field("panelDarkIn", &M::panelDarkIn)
        .op("setState_INTRO_MISSION1_ANIMATION1_End", &M::setState_INTRO_MISSION1_ANIMATION1_End)
        .op("setState_INTRO_MISSION1_ANIMATION2_End", &M::setState_INTRO_MISSION1_ANIMATION2_End)
        .op("setState_INTRO_MISSION1_ANIMATION3_End", &M::setState_INTRO_MISSION1_ANIMATION3_End)
        .op("darkIn", &M::darkIn)
        .op("enableMotorSound", &M::enableMotorSound);
}

void Mission1IntroAnimManager::start() {
    scm = Scene1Manager::find(scene());
}

void Mission1IntroAnimManager::writeState(GameStatus state) {
    Scene1Manager::writeStateFor(*this, scm, state);
}

void Mission1IntroAnimManager::setState_INTRO_MISSION1_ANIMATION1_End() {
    writeState(GameStatus::INTRO_MISSION1_ANIMATION1_End);
}
void Mission1IntroAnimManager::setState_INTRO_MISSION1_ANIMATION2_End() {
    writeState(GameStatus::INTRO_MISSION1_ANIMATION2_End);
}
void Mission1IntroAnimManager::setState_INTRO_MISSION1_ANIMATION3_End() {
    writeState(GameStatus::INTRO_MISSION1_ANIMATION3_End);
}

void Mission1IntroAnimManager::darkIn() {
    // A missing panel costs just the fade; the intro still runs on.
    if (panelDarkIn)
        panelDarkIn->setActive(true);
}

void Mission1IntroAnimManager::enableMotorSound() {
    // The source is looked up on this same object, and without one the clip simply plays without
    // the motor.
    if (auto* motor = getComponent<platform::AudioSource>())
        motor->setEnabled(true);
}

} // namespace battle
