#pragma once
// Sound for the engine: the clip cache, the two mixers ("Music" and "Sounds"), the enabled sources
// and the backend they play through. Headless runs keep the recording null backend; the desktop host sets a
// real one.

#include "platform/Object.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioSource;
class Engine;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Per frame: finished sounds end, volume and mixer changes reach the backend.
    void update();

    // One of the engine's mixers by name (kEngineMixers), nullptr for any other name.
    AudioMixer* mixer(std::string_view name);
    const AudioMixer* mixer(std::string_view name) const;
    AudioMixer* mixer(const AudioMixerRef& ref) { return mixer(ref.name); }
    const AudioMixer* mixer(const AudioMixerRef& ref) const { return mixer(ref.name); }

    // The mixer owning a group, nullptr when none does (the sound then plays unmixed). Group names
    // are meant to be unique across the mixers; for a name two own, the first mixer wins.
    const AudioMixer* mixerOfGroup(std::string_view group) const;
    // Linear gain of a group through the mixer that owns it; 1 for a group no mixer owns.
    float groupGain(std::string_view group) const;

    AudioClips& clips() { return clips_; }

    // A clip of the game's content/sounds/ through the cache; nullptr when it cannot be loaded (the
    // reason is logged once per clip).
    std::shared_ptr<const AudioClip> clip(std::string_view name);

    // Replaces the backend; nullptr goes back to the null backend. Whatever plays is stopped first,
    // so set it before the first scene starts.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // ---- called by AudioSource ----
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

private:
    Engine& engine_;
    std::vector<AudioMixer> mixers_; // one per kEngineMixers name, in that order
    AudioClips clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;          // enabled sources, in enabling order
    std::set<std::string, std::less<>> failedClips_; // clips whose failure was logged already
};

} // namespace platform
