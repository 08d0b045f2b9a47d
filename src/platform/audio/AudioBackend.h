#pragma once
// Where sound goes: the speakers (SDL_mixer on the desktop) or a recorder (headless, tests). The
// audio system decides what plays, for how long and how loud; a backend only carries it out.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using VoiceId = std::uint32_t; // one playing sound; 0 is none

struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip; // the samples; kept alive by whoever plays them
    float volume = 1.0f; // the source's own volume (times a one-shot's scale), before the mixer
    float gain = 1.0f;   // what reaches the output: volume times the group's gain, 0 when muted
    float pitch = 1.0f;  // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    std::string group; // mixer group it plays through; empty: unmixed
    double time = 0.0; // real seconds since the engine started
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice; 0 when it cannot (no free channel, no device).
    virtual VoiceId play(const VoiceRequest& request) = 0;
    // These ignore a voice that has ended or was never started.
    virtual void stop(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
};

} // namespace platform
