#pragma once
// The game's sound registry on an object of its own, for tests of the code that pauses it.

#include "frontend/AudioManager.h"
#include "platform/Scene.h"

namespace frontend_test {

inline platform::Component& addSoundRegistry(platform::Scene& scene) {
    return scene.createObject("AudioManager").addComponent<frontend::AudioManager>();
}

} // namespace frontend_test
