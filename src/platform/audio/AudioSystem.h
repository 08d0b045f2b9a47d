#pragma once
// Sound for the engine: the clip cache, the mixer, the enabled sources and the backend they play
// through. Headless runs keep the recording null backend; the desktop host sets a real one.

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

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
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
    AudioMixer mixer_;
    AudioClips clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;          // enabled sources, in enabling order
    std::set<std::string, std::less<>> failedClips_; // clips whose failure was logged already
};

} // namespace platform
