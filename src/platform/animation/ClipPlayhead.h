#pragma once
// The time of one clip being played and the events it passes. Every event fires once, in time
// order, however far one step jumps: a step over several events fires them all, a looping clip
// that wraps fires the rest of one round and then the start of the next, and an event exactly at
// the time a clip is started from fires on the first step (also a step of 0 seconds).

#include "platform/animation/AnimationClip.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class ClipPlayhead {
public:
    // Called for each event passed; return false to stop at once (the handler replaced the clip, or
    // destroyed or disabled the player). After a false the playhead is not touched again: it may
    // be gone.
    using EventSink = std::function<bool(const AnimationEvent&)>;

    struct Step {
        bool stopped = false;   // the sink said stop: touch nothing
        bool ended = false;     // a clip that does not loop reached its end during this step
        float overshoot = 0.0f; // clip seconds of the step past that end
    };

    // Starts clip at the given second (clamped to the clip, or wrapped when it loops).
    void start(std::shared_ptr<const AnimationClip> clip, float seconds, bool loop);
    // Holds the pose where it is; the clip stays for pose and time queries.
    void stop();
    // Forgets the clip.
    void reset();

    // Moves on by clipSeconds (0 or more) and fires the events passed.
    Step advance(float clipSeconds, const EventSink& sink);

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    float time() const { return time_; }
    // Time in the clip from 0 to 1 (within the current round of a looping clip).
    float normalizedTime() const;
    bool loops() const { return loop_; }
    bool isPlaying() const { return clip_ && playing_ && (loop_ || !ended_); }
    bool ended() const { return ended_; }
    // Unique to each start, stop and reset in the process, so a caller can tell whether an event
    // handler started something else on this playhead.
    std::uint64_t generation() const { return generation_; }

private:
    static constexpr int kMaxWrapsPerStep = 100; // a tiny looping clip and a long step: skip the rest

    std::shared_ptr<const AnimationClip> clip_; // shared with the clip cache
    float time_ = 0.0f;                         // seconds into the clip
    bool loop_ = false;                         // starts over at the end
    bool playing_ = false;                      // advances (not stopped)
    bool ended_ = false;                        // a clip that does not loop reached its end
    bool fresh_ = false; // started and not stepped yet: events at the start time are still due
    std::uint64_t generation_ = 0;
};

} // namespace platform
