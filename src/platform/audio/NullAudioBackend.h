#pragma once
// The headless backend: plays nothing and remembers every call, so tests and reports can tell what
// the game played, when and how loud. Voices last until they are stopped (the audio system stops
// them when their clip has run out).

#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    enum class CallKind { Play, Stop, SetGain, Pause, Resume };
    struct Record {
        CallKind kind = CallKind::Play; // which call
        VoiceId voice = 0;              // the voice it concerns
        std::string clip;               // clip name of the voice
        float volume = 0.0f;            // Play: the source's volume; other calls: 0
        float gain = 0.0f;              // Play and SetGain: the gain asked for; others: the voice's gain then
        float pitch = 1.0f;             // Play: playback speed
        bool loop = false;              // Play: repeats until stopped
        std::string group;              // Play: mixer group
        double time = 0.0;              // Play: real seconds since the engine started; others: 0
    };

    // A long soak run keeps only the latest records, so memory stays flat.
    static constexpr std::size_t kMaxRecords = 10000;

    VoiceId play(const VoiceRequest& request) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setPaused(VoiceId voice, bool paused) override;
    bool isPlaying(VoiceId voice) const override;

    const std::deque<Record>& records() const { return records_; }
    // Only the Play records, oldest first.
    std::vector<Record> played() const;
    // The current gain of a playing voice, 0 for any other.
    float gain(VoiceId voice) const;
    std::size_t playingCount() const { return voices_.size(); }
    std::size_t droppedRecords() const { return dropped_; }
    void clearRecords() { records_.clear(); }

private:
    struct Voice {
        std::string clip;    // name, for the records
        float gain = 0.0f;   // as last set
        bool paused = false; // held by setPaused
    };
    void record(Record r);

    std::deque<Record> records_;
    std::size_t dropped_ = 0;         // records pushed out by kMaxRecords
    std::map<VoiceId, Voice> voices_; // voices not stopped yet
    VoiceId lastVoice_ = 0;
};

} // namespace platform
