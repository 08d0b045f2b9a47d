#include "frontend/AudioManager.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>

namespace frontend {

using platform::AudioSource;
using platform::Ref;

Ref<AudioManager> AudioManager::instance_;

void AudioManager::reflect(platform::TypeBuilder<AudioManager>& t) {
    t.field("sounds", &AudioManager::sounds).op("stopAll", &AudioManager::stopAll);
}

void AudioManager::awake() {
    if (instance_) {
        // The first registry keeps its sources playing; this one never sets any up.
        scene().destroy(object());
        return;
    }
    instance_ = Ref<AudioManager>(this);
    becomeLive(*this);
    object().setDontDestroyOnLoad(true);
    engine().onSceneChange(*this, [this] { stopLoops(); });
    for (Sound& s : sounds) {
        auto source = std::make_unique<AudioSource>();
        source->clip = s.clip;
        source->volume = s.volume;
        source->pitch = s.pitch;
        source->loop = s.loop;
        source->outputGroup = s.mixer;
        source->playOnAwake = false; // filled in before it is added, so nothing plays on its own
        s.source = Ref<AudioSource>(source.get());
        object().addComponent(std::move(source));
    }
}

Ref<AudioSource> AudioManager::sourceOf(std::string_view sound) {
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound; });
    if (it != sounds.end())
        return it->source;
    // Once per name: a typo in a caller is findable without flooding the log every frame.
    if (reportedUnknown_.emplace(sound).second)
        spdlog::debug("AudioManager: no sound '{}'", sound);
    return {};
}

void AudioManager::Play(std::string_view sound) {
    if (Ref<AudioSource> source = sourceOf(sound))
        source->play();
}

void AudioManager::Stop(std::string_view sound) {
    if (Ref<AudioSource> source = sourceOf(sound))
        source->stop();
}

void AudioManager::stopAll() {
    // Through Stop by name, so a repeated name stops its first record, as a caller's Stop would.
    for (const Sound& s : sounds)
        Stop(s.name);
}

void AudioManager::stopLoops() {
    for (const Sound& s : sounds)
        if (s.loop && s.source)
            s.source->stop();
}

} // namespace frontend

namespace platform {

namespace {
constexpr std::array<std::string_view, 6> kSoundKeys{"name", "clip", "mixer", "volume", "pitch", "loop"};

// Reads one optional key of a sound record into `field`; errors name the key.
template <class V>
bool readKey(const json& record, std::string_view key, V& field, const RefResolver& r, std::string& err) {
    const auto it = record.find(key);
    if (it == record.end())
        return true;
    if (FieldTraits<V>::read(*it, field, r, err))
        return true;
    err = std::string(key) + ": " + err;
    return false;
}
} // namespace

bool FieldTraits<frontend::Sound>::read(const json& v, frontend::Sound& out, const RefResolver& r,
                                        std::string& err) {
    if (!v.is_object())
        return err = R"(expected a sound {"name": ..., "clip": ...})", false;
    for (const auto& [key, value] : v.items())
        if (std::find(kSoundKeys.begin(), kSoundKeys.end(), key) == kSoundKeys.end())
            return err = "unknown key '" + key + "' (a sound has name, clip, mixer, volume, pitch, loop)",
                   false;
    frontend::Sound s;
    if (!readKey(v, "name", s.name, r, err) || !readKey(v, "clip", s.clip, r, err) ||
        !readKey(v, "mixer", s.mixer, r, err) || !readKey(v, "volume", s.volume, r, err) ||
        !readKey(v, "pitch", s.pitch, r, err) || !readKey(v, "loop", s.loop, r, err))
        return false;
    // Without a name nobody can play it, without a clip it plays nothing.
    if (s.name.empty())
        return err = "name: a sound needs a name", false;
    if (s.clip.empty())
        return err = "clip: a sound needs a clip", false;
    out = std::move(s);
    return true;
}

json FieldTraits<frontend::Sound>::write(const frontend::Sound& v) {
    return {{"name", v.name},     {"clip", v.clip},   {"mixer", v.mixer},
            {"volume", v.volume}, {"pitch", v.pitch}, {"loop", v.loop}};
}

void FieldTraits<frontend::Sound>::remap(frontend::Sound& v, const Remapper& m) {
    FieldTraits<Ref<AudioSource>>::remap(v.source, m);
}

} // namespace platform
