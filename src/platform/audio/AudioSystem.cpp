#include "platform/audio/AudioSystem.h"
namespace platform {
AudioSystem::~AudioSystem() = default;
void AudioSystem::update() {}
} // namespace platform
