/*
 * Hands mission 4's finished fly-ins over to the director by writing the matching End state
 * through Scene1Manager::writeStateFor.
 */
#include "battle/M4Wave1Manager.h"

#include "platform/Scene.h"

#include <spdlog/spdlog.h>

namespace battle {

void M4Wave1Manager::start() {
    scm = Scene1Manager::find(scene());
}

void M4Wave1Manager::writeState(GameStatus state) {
    Scene1Manager::writeStateFor(*this, scm, state);
}

void M4Wave1Manager::setState_INTRO_MISSION4_WAVE1_End() {
    // The state is written before the object goes inactive, so the hand-over is complete by then.
    writeState(GameStatus::INTRO_MISSION4_WAVE1_End);
    object().setActive(false);
}

void M4Wave1Manager::setState_INTRO_MISSION4_WAVE2_End() {
    writeState(GameStatus::INTRO_MISSION4_WAVE2_End);
    object().setActive(false);
}

void M4Wave1Manager::setState_INTRO_MISSION4_WAVE3_End() {
    writeState(GameStatus::INTRO_MISSION4_WAVE3_End);
}

} // namespace battle
