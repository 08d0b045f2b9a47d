/*
 * Lets mission 5's cut-scene clips swap the engine sound and report their end to the director.
 */
#include "battle/M5Intro1Manager.h"

#include "game/Sound.h"
#include "platform/Scene.h"

#include <spdlog/spdlog.h>

namespace battle {

void M5Intro1Manager::start() {
    scm = Scene1Manager::find(scene());
}

void M5Intro1Manager::setState_INTRO_MISSION5_ANIMATION1_End() {
    // Repeats the lookup in case start() has not run or found nothing.
    if (!scm)
        scm = Scene1Manager::find(scene());
    if (scm)
        scm->gameStatus = GameStatus::INTRO_MISSION5_ANIMATION1_End;
    else
        spdlog::warn("DIRECTOR: {}: no director to end the cut-scene", name());
}

void M5Intro1Manager::playSoundAirplaneFW() {
    game::stopSound("playerAirplaneStart");
    game::playSound("playerAirplaneForward");
}

} // namespace battle
