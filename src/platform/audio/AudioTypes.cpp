/*
 * Adds the audio source type to the shared type registry.
 */
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/audio/AudioSource.h"

namespace platform {
void registerAudioTypes() {
    Registry::instance().add<AudioSource>();
}
} // namespace platform
