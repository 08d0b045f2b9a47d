#pragma once
// Sound out on the desktop through SDL_mixer: each voice is a mixer channel playing a chunk made from
// the decoded clip. SDL_mixer has no pitch control, so a voice at another pitch plays a resampled
// copy of the clip (made once per clip and pitch). Its own volume has only 128 steps, which leaves
// everything below -48 dB silent and the range above it coarse; a voice's gain is applied to its
// samples instead, in full float precision.

#include "platform/audio/AudioBackend.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace host {

class SdlAudioBackend : public platform::AudioBackend {
public:
    // Opens the default output device with this many mixer channels (voices at once); nullptr and
    // an error when there is no device.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error, int channels = 32);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    platform::VoiceId play(const platform::VoiceRequest& request) override;
    void stop(platform::VoiceId voice) override;
    void setGain(platform::VoiceId voice, float gain) override;
    void setPaused(platform::VoiceId voice, bool paused) override;
    bool isPlaying(platform::VoiceId voice) const override;

    // Holds every sound while the window is in the background and lets them go on after; voices the
    // game paused itself stay paused.
    void setOutputPaused(bool paused);

private:
    SdlAudioBackend() = default;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct CachedChunk {
        std::shared_ptr<const platform::AudioClip> clip; // kept alive so its address stays a valid key
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;  // in the device format
    };

    Mix_Chunk* chunkFor(const std::shared_ptr<const platform::AudioClip>& clip, float pitch);
    // The channel the voice still plays on, -1 when it has ended or its channel went to another voice.
    int channelOf(platform::VoiceId voice) const;
    void setChannelGain(int channel, float gain);

    // Per channel, the gain the audio thread applies to its samples (16-bit output only; other
    // formats fall back to SDL_mixer's channel volume).
    std::unique_ptr<std::atomic<float>[]> channelGain_;
    bool sampleGain_ = false;

    std::map<std::pair<const platform::AudioClip*, int>, CachedChunk> chunks_; // by clip and pitch in 1/100
    std::vector<platform::VoiceId> channelVoice_;   // the voice last started on each channel
    std::map<platform::VoiceId, int> voiceChannel_; // channel of each voice started (bounded by channels)
    platform::VoiceId lastVoice_ = 0;
    std::vector<int> heldChannels_; // channels setOutputPaused(true) paused
    bool outputPaused_ = false;
};

} // namespace host
