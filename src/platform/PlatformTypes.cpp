/*
 * Runs each subsystem's registration function on the first call; the flag makes later calls return
 * at once.
 */
#include "platform/PlatformTypes.h"

namespace platform {

void registerPlatformTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerPhysicsTypes();
    registerAnimationTypes();
    registerCameraTypes();
    registerUiTypes();
    registerAudioTypes();
    registerEffectsTypes();
    registerRenderTypes();
}

} // namespace platform
