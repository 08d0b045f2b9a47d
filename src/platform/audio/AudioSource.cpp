/*
 * Plays a scene object's clip and one-shots by starting backend voices and keeping its own record
 * of each. A name is looked up in the audio system's clips, startVoice hands the clip to the
 * backend, and refresh later ends voices and passes on gain changes. When a sound is over is
 * worked out from the engine's unscaled time, not asked of the backend, so a voice the backend
 * could not start still runs its course. Enabling registers the source for refresh; disabling
 * stops its sounds and takes it off again.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace platform {

namespace {
// A backend cannot resample without limit, and pitch 0 would never end.
float usablePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 3.0f) : 1.0f;
}
// A volume that is not finite becomes silence, not full volume.
float usableVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("outputGroup", &AudioSource::outputGroup)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause);
}

// Real seconds times pitch are seconds of the clip: 3 seconds of sound at pitch 2 are over after
// 1.5. A clip of length 0 is finished at once unless it loops.
bool AudioSource::Voice::finished(double now) const {
    return !loop && elapsed(now) * pitch >= clip->length();
}

double AudioSource::now() const {
    return engine().time().unscaledTime;
}

std::shared_ptr<const AudioClip> AudioSource::clipNamed(std::string_view name) const {
    return engine().audio().clip(name);
}

std::string AudioSource::group() const {
    if (outputGroup.empty() || engine().audio().mixerOfGroup(outputGroup))
        return outputGroup;
    // Runs for each voice in each refresh, so the name is remembered to log it once. Changing to
    // another unknown group logs again.
    if (warnedGroup_ != outputGroup) {
        spdlog::warn("AUDIO: '{}' plays through the unknown mixer group '{}'; heard unmixed", name(),
                     outputGroup);
        warnedGroup_ = outputGroup;
    }
    return {};
}

float AudioSource::gainFor(const Voice& v) const {
    if (mute)
        return 0.0f;
    // The one-shot scale is applied after the clamp, so a scale of 2 really doubles the gain.
    return usableVolume(volume) * v.volumeScale * engine().audio().groupGain(group());
}

AudioSource::Voice AudioSource::startVoice(std::shared_ptr<const AudioClip> clipToPlay, float volumeScale,
                                           bool loops) {
    Voice v;
    v.clip = std::move(clipToPlay);
    // The pitch is fixed in the voice, because finished() and time() must count at the speed the
    // backend was given even if the field changes later.
    v.pitch = usablePitch(pitch);
    v.volumeScale = volumeScale;
    v.loop = loops;
    v.resumedAt = now();
    // gainFor reads the volume scale, so that must be set first.
    v.gain = gainFor(v);
    VoiceRequest request;
    request.clip = v.clip;
    request.volume = usableVolume(volume) * volumeScale;
    request.gain = v.gain;
    request.pitch = v.pitch;
    request.loop = loops;
    request.group = group();
    request.time = v.resumedAt;
    v.id = engine().audio().backend().play(request);
    return v;
}

void AudioSource::stopVoice(Voice& v) const {
    if (v.id)
        engine().audio().backend().stop(v.id);
    // Forgetting the id makes a second stop do nothing.
    v.id = 0;
}

void AudioSource::setVoicePaused(Voice& v, bool paused) const {
    // Pausing twice would otherwise add the same stretch to playedBefore again, and resuming twice
    // would drop the time since the first resume.
    if (v.paused == paused)
        return;
    const double t = now();
    // A voice started at 10 and paused at 12 has played 2 seconds. Resumed at 20, it has played 3
    // at 21: the pause itself is not counted.
    if (paused)
        v.playedBefore += t - v.resumedAt;
    else
        v.resumedAt = t;
    v.paused = paused;
    if (v.id)
        engine().audio().backend().setPaused(v.id, paused);
}

void AudioSource::play() {
    // Cleared before anything can fail, so refresh does not retry a missing clip every frame.
    awaitingPlay_ = false;
    if (!isActiveAndEnabled()) {
        spdlog::warn("AUDIO: '{}' cannot play: the source is disabled", name());
        return;
    }
    // Resumes the old voice and the one-shots, even if the clip field has been changed since.
    if (isPaused()) {
        unPause();
        return;
    }
    // Loaded before the current voice is stopped, so a clip that fails to load leaves the old one
    // playing.
    auto loaded = clipNamed(clip);
    if (!loaded)
        return;
    if (main_)
        stopVoice(*main_);
    main_ = startVoice(std::move(loaded), 1.0f, loop);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (!isActiveAndEnabled()) {
        spdlog::warn("AUDIO: '{}' cannot play '{}': the source is disabled", name(), clipName);
        return;
    }
    auto loaded = clipNamed(clipName);
    if (!loaded)
        return;
    oneShots_.push_back(startVoice(std::move(loaded),
                                   std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f, false));
}

void AudioSource::stop() {
    awaitingPlay_ = false;
    if (main_)
        stopVoice(*main_);
    main_.reset();
    for (Voice& v : oneShots_)
        stopVoice(v);
    oneShots_.clear();
}

void AudioSource::pause() {
    if (awaitingPlay_)
        play(); // so that unPause() goes on from the start
    if (main_)
        setVoicePaused(*main_, true);
    for (Voice& v : oneShots_)
        setVoicePaused(v, true);
}

void AudioSource::unPause() {
    if (main_)
        setVoicePaused(*main_, false);
    for (Voice& v : oneShots_)
        setVoicePaused(v, false);
}

bool AudioSource::isPlaying() const {
    return awaitingPlay_ || (main_ && !main_->paused && !main_->finished(now()));
}

float AudioSource::time() const {
    if (!main_)
        return 0.0f;
    const double length = main_->clip->length();
    const double played = main_->elapsed(now()) * main_->pitch;
    // Keeps fmod from dividing by zero for an empty clip.
    if (length <= 0.0)
        return 0.0f;
    // A 2-second loop that has played 5 seconds is 1 second in; a clip that does not loop stays at
    // its length until refresh drops it.
    return static_cast<float>(main_->loop ? std::fmod(played, length) : std::min(played, length));
}

void AudioSource::onEnable() {
    engine().audio().addSource(*this);
    awaitingPlay_ = playOnAwake && !clip.empty();
}

void AudioSource::onDisable() {
    // Stops first, because once the source is removed no refresh would end its voices.
    stop();
    engine().audio().removeSource(*this);
}

void AudioSource::refresh() {
    if (awaitingPlay_)
        play();
    const double t = now();
    if (main_ && main_->finished(t)) {
        // The clock decides the end, so the backend is told to stop in case it is still sounding.
        stopVoice(*main_);
        main_.reset();
    }
    std::erase_if(oneShots_, [&](Voice& v) {
        if (!v.finished(t))
            return false;
        stopVoice(v);
        return true;
    });
    // Volume, mute and mixer changes reach sounds already playing.
    auto push = [&](Voice& v) {
        const float g = gainFor(v);
        // Skips the backend call while nothing audible changes. The stored gain moves only when it
        // is sent, so a slow fade in tiny steps adds up until it passes the threshold.
        if (std::abs(g - v.gain) > 1e-5f) {
            v.gain = g;
            if (v.id)
                engine().audio().backend().setGain(v.id, g);
        }
    };
    if (main_)
        push(*main_);
    for (Voice& v : oneShots_)
        push(v);
}

} // namespace platform
