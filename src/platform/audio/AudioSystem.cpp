/*
 * Resolves mixers and clips by name and keeps a list of references to the sources it has to drive.
 * Sources enter through addSource and leave through removeSource; each update drops the dead ones
 * and refreshes the rest. Voices belong to the backend that issued them, so setBackend stops the
 * sources before it swaps.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <utility>

namespace platform {

// Starting on the null backend keeps backend_ non-null from the first call, as backend()
// dereferences it unchecked.
AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    for (std::string_view name : kEngineMixers)
        mixers_.emplace_back(std::string(name));
}

AudioSystem::~AudioSystem() = default;

AudioMixer* AudioSystem::mixer(std::string_view name) {
    return const_cast<AudioMixer*>(std::as_const(*this).mixer(name));
}

const AudioMixer* AudioSystem::mixer(std::string_view name) const {
    auto it =
        std::find_if(mixers_.begin(), mixers_.end(), [&](const AudioMixer& m) { return m.name() == name; });
    return it == mixers_.end() ? nullptr : &*it;
}

const AudioMixer* AudioSystem::mixerOfGroup(std::string_view group) const {
    auto it =
        std::find_if(mixers_.begin(), mixers_.end(), [&](const AudioMixer& m) { return m.hasGroup(group); });
    return it == mixers_.end() ? nullptr : &*it;
}

float AudioSystem::groupGain(std::string_view group) const {
    const AudioMixer* owner = mixerOfGroup(group);
    return owner ? owner->groupGain(group) : 1.0f;
}

std::shared_ptr<const AudioClip> AudioSystem::clip(std::string_view name) {
    std::string error;
    auto loaded = clips_.load(engine_.soundDirs(), name, error);
    // The set's emplace reports true just for a name not yet in it, so a clip requested every
    // frame logs one error, while the load itself is tried again each time.
    if (!loaded && failedClips_.emplace(name).second)
        spdlog::error("AUDIO: sound '{}' not loaded: {}", name, error);
    return loaded;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Voices of the old backend mean nothing to the new one.
    const std::vector<Ref<AudioSource>> sources = sources_;
    // Walks a copy, so the loop holds even if stopping a source changes sources_.
    for (const Ref<AudioSource>& s : sources)
        if (AudioSource* source = s.get())
            source->stop();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::addSource(AudioSource& source) {
    // A second add of the same source is ignored, so update refreshes it once.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.emplace_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s == &source; });
}

void AudioSystem::update() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    // By index: a source's refresh must never invalidate the walk.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].get())
            s->refresh();
}

} // namespace platform
