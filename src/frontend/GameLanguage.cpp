/*
 * Picks Russian or English from the device's system language, leaving the test of that language to
 * the progression code.
 */
#include "frontend/GameLanguage.h"

#include "platform/Engine.h"
#include "progression/StoredState.h"

namespace frontend {

GameLanguage deviceLanguage(platform::Engine& engine) {
    return progression::isRussianOrBelarusian(engine.device().systemLanguage()) ? GameLanguage::RUS
                                                                                : GameLanguage::ENG;
}

} // namespace frontend
