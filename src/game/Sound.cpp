/*
 * Forwards play and stop requests by name to the live sound registry, if any.
 */
#include "game/Sound.h"

namespace game {

void playSound(std::string_view sound) {
    if (auto registry = SoundRegistry::live())
        registry->Play(sound);
}

void stopSound(std::string_view sound) {
    if (auto registry = SoundRegistry::live())
        registry->Stop(sound);
}

} // namespace game
