/*
 * Simulates voices in a map and logs the calls made on them in a bounded queue. play creates a
 * voice, and the other calls look it up by id and do nothing for an unknown or already stopped
 * one. Each change is written through record, which discards the oldest entry when the queue is
 * full.
 */
#include "platform/audio/NullAudioBackend.h"

namespace platform {

void NullAudioBackend::record(Record r) {
    // At 10000 entries the next call removes the oldest and raises dropped_ to 1, so the size
    // stays at 10000.
    if (records_.size() >= kMaxRecords) {
        records_.pop_front();
        ++dropped_;
    }
    records_.push_back(std::move(r));
}

VoiceId NullAudioBackend::play(const VoiceRequest& request) {
    // Incremented before use, so the first voice is 1 and 0 stays free to mean no voice.
    const VoiceId id = ++lastVoice_;
    const std::string clip = request.clip ? request.clip->name : std::string();
    voices_[id] = {clip, request.gain, false};
    record({CallKind::Play, id, clip, request.volume, request.gain, request.pitch, request.loop,
            request.group, request.time});
    return id;
}

void NullAudioBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    Record r;
    r.kind = CallKind::Stop;
    r.voice = voice;
    r.clip = it->second.clip;
    r.gain = it->second.gain;
    // Logged before the erase, because the name and gain come from the map entry.
    record(std::move(r));
    voices_.erase(it);
}

void NullAudioBackend::setGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    it->second.gain = gain;
    Record r;
    r.kind = CallKind::SetGain;
    r.voice = voice;
    r.clip = it->second.clip;
    r.gain = gain;
    record(std::move(r));
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // Repeating the current state adds no record, so Pause and Resume alternate for a voice.
    if (it == voices_.end() || it->second.paused == paused)
        return;
    it->second.paused = paused;
    Record r;
    r.kind = paused ? CallKind::Pause : CallKind::Resume;
    r.voice = voice;
    r.clip = it->second.clip;
    r.gain = it->second.gain;
    record(std::move(r));
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // A paused voice reports false here, though playingCount still includes it.
    return it != voices_.end() && !it->second.paused;
}

std::vector<NullAudioBackend::Record> NullAudioBackend::played() const {
    std::vector<Record> out;
    for (const Record& r : records_)
        if (r.kind == CallKind::Play)
            out.push_back(r);
    return out;
}

float NullAudioBackend::gain(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.gain;
}

} // namespace platform
