/*
 * Plays decoded clips through SDL_mixer, one mixer channel for each sounding voice. play turns a
 * clip into a cached chunk at the wanted pitch, takes a free channel, sets its gain and returns a
 * new voice id. The per-voice calls turn that id back into a channel through channelOf and leave
 * the mixer alone when the voice has ended. voiceChannel_ and channelVoice_ hold the two
 * directions of that mapping, so a reused channel does not answer to an old id. The gains are
 * shared with the audio thread, which is why they are atomics.
 */
#include "host/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace host {

using platform::AudioClip;
using platform::VoiceId;

namespace {
constexpr int kOutputRate = 48000;
constexpr int kOutputChunkFrames = 1024; // about 21 ms of latency at 48 kHz

// Linear resampling to play `pitch` times faster.
std::shared_ptr<const AudioClip> resampled(const AudioClip& clip, float pitch) {
    auto out = std::make_shared<AudioClip>();
    out->name = clip.name;
    out->sampleRate = clip.sampleRate;
    out->channels = clip.channels;
    const std::size_t frames = clip.frameCount();
    // The sample rate stays the same while the frame count shrinks, which is what makes the copy
    // play faster: at pitch 2, 48000 frames become 24000.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    const auto ch = static_cast<std::size_t>(clip.channels);
    out->samples.resize(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Position in the source, between frames a and b: at pitch 1.5, output frame 1 reads 1.5,
        // an equal mix of frames 1 and 2. Both indices stop at the last frame, so the end of the
        // clip does not read past the samples.
        const double at = static_cast<double>(i) * pitch;
        const auto a = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t b = std::min(a + 1, frames - 1);
        const double f = at - static_cast<double>(a);
        for (std::size_t c = 0; c < ch; ++c) {
            const double v = clip.samples[a * ch + c] * (1.0 - f) + clip.samples[b * ch + c] * f;
            out->samples[i * ch + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    return out;
}

float usableGain(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

int mixVolume(float gain) {
    return static_cast<int>(std::lround(usableGain(gain) * MIX_MAX_VOLUME));
}

// Runs on the audio thread for each block of a channel, before it is mixed in.
void SDLCALL applyGain(int, void* stream, int bytes, void* gain) {
    // Relaxed order is enough: the gain is a lone value and no other data is published with it.
    const float g = static_cast<const std::atomic<float>*>(gain)->load(std::memory_order_relaxed);
    if (g >= 1.0f)
        return;
    // Bytes hold interleaved 16-bit samples, so 4096 bytes are 2048 samples. With g below 1 the
    // product stays in the Sint16 range.
    auto* samples = static_cast<Sint16*>(stream);
    for (int i = 0, n = bytes / static_cast<int>(sizeof(Sint16)); i < n; ++i)
        samples[i] = static_cast<Sint16>(std::lrint(static_cast<float>(samples[i]) * g));
}
} // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kOutputChunkFrames) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        // The destructor does not run on this path, so the subsystem opened above is closed here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may take another rate or channel count; say what it took (a recording of the output
    // is read by this line).
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &outChannels);
    spdlog::info("AUDIO: {} output, {} Hz, {} channels, {}-bit {}", SDL_GetCurrentAudioDriver(), rate,
                 outChannels, SDL_AUDIO_BITSIZE(format), SDL_AUDIO_ISFLOAT(format) ? "float" : "integer");
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    const int allocated = Mix_AllocateChannels(std::max(1, channels));
    // 0 marks a channel without a voice; real ids start at 1. The arrays follow the number
    // SDL_mixer allocated, not the number asked for.
    backend->channelVoice_.assign(static_cast<std::size_t>(allocated), 0);
    backend->channelGain_ = std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(allocated));
    // applyGain reads the stream as native 16-bit samples, so any other device format has to use
    // the channel volume.
    backend->sampleGain_ = format == AUDIO_S16SYS;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels must be silent before their chunks are freed.
    Mix_HaltChannel(-1);
    // Freed here and not by the member's own destruction, which would come after Mix_CloseAudio.
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // Pitch is rounded to hundredths so that nearly equal pitches share a chunk: 1.237 becomes 124
    // and plays at 1.24, while 1.004 becomes 100 and uses the clip as it is.
    const int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
    const auto key = std::make_pair(clip.get(), pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end())
        return it->second.chunk.get();
    const std::vector<std::uint8_t> wav =
        pitchKey == 100 ? clip->toWav() : resampled(*clip, static_cast<float>(pitchKey) / 100.0f)->toWav();
    // SDL_mixer converts the memory WAV to the device format and keeps its own copy.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        spdlog::error("AUDIO: SDL_mixer cannot take the sound '{}': {}", clip->name, Mix_GetError());
        return nullptr;
    }
    // Only a loaded chunk is stored, so a clip that failed is tried again at the next play. The
    // cache keeps ownership of the pointer returned.
    CachedChunk& cached = chunks_[key];
    cached.clip = clip;
    cached.chunk.reset(chunk);
    return chunk;
}

VoiceId SdlAudioBackend::play(const platform::VoiceRequest& request) {
    if (!request.clip || request.clip->frameCount() == 0)
        return 0;
    Mix_Chunk* chunk = chunkFor(request.clip, request.pitch);
    if (!chunk)
        return 0;
    // A paused channel still counts as taken, so a paused voice does not lose its place to a new
    // one.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        spdlog::warn("AUDIO: all {} channels busy; '{}' not heard", channelVoice_.size(), request.clip->name);
        return 0;
    }
    // Gain first, so the first samples already play at the right level. A channel's effects end
    // with its sound, so each sound registers the gain again.
    setChannelGain(channel, request.gain);
    if (sampleGain_) {
        // The mixer's volume stays full because applyGain does the scaling; otherwise the gain
        // would count twice. The effect keeps the address of the channel's atomic, so channelGain_
        // must not be reallocated while sounds play.
        Mix_Volume(channel, MIX_MAX_VOLUME);
        Mix_UnregisterAllEffects(channel);
        Mix_RegisterEffect(channel, applyGain, nullptr, &channelGain_[static_cast<std::size_t>(channel)]);
    }
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        spdlog::warn("AUDIO: '{}' not played: {}", request.clip->name, Mix_GetError());
        Mix_UnregisterAllEffects(channel);
        return 0;
    }
    const VoiceId id = ++lastVoice_;
    auto& previous = channelVoice_[static_cast<std::size_t>(channel)];
    // Forgets the voice that had this channel before: if voice 5 ended on channel 2 and voice 9
    // starts there, the entry for 5 goes. This keeps at most one entry per channel.
    voiceChannel_.erase(previous);
    previous = id;
    voiceChannel_[id] = channel;
    return id;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end() || channelVoice_[static_cast<std::size_t>(it->second)] != voice)
        return -1;
    // Mix_Playing is also true for a paused channel, so a paused voice can still be found and
    // resumed.
    return Mix_Playing(it->second) ? it->second : -1;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (const int channel = channelOf(voice); channel >= 0)
        Mix_HaltChannel(channel);
    if (auto it = voiceChannel_.find(voice); it != voiceChannel_.end()) {
        channelVoice_[static_cast<std::size_t>(it->second)] = 0;
        voiceChannel_.erase(it);
    }
}

void SdlAudioBackend::setChannelGain(int channel, float gain) {
    if (sampleGain_)
        channelGain_[static_cast<std::size_t>(channel)].store(usableGain(gain), std::memory_order_relaxed);
    else
        Mix_Volume(channel, mixVolume(gain));
}

void SdlAudioBackend::setGain(VoiceId voice, float gain) {
    if (const int channel = channelOf(voice); channel >= 0)
        setChannelGain(channel, gain);
}

void SdlAudioBackend::setPaused(VoiceId voice, bool paused) {
    const int channel = channelOf(voice);
    if (channel < 0)
        return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlAudioBackend::setOutputPaused(bool paused) {
    if (paused == outputPaused_)
        return;
    outputPaused_ = paused;
    if (paused) {
        // Channels already paused are left out of heldChannels_, so resuming the output does not
        // start them.
        for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel)
            if (Mix_Playing(channel) && !Mix_Paused(channel)) {
                Mix_Pause(channel);
                heldChannels_.push_back(channel);
            }
    } else {
        for (int channel : heldChannels_)
            Mix_Resume(channel);
        heldChannels_.clear();
    }
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    // A voice that is paused or held counts as not playing, though it keeps its channel.
    return channel >= 0 && !Mix_Paused(channel);
}

} // namespace host
