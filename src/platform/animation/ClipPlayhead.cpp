#include "platform/animation/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint64_t nextGeneration() {
    static std::uint64_t counter = 0; // main thread only
    return ++counter;
}

// Fires the events in (from, to], or [from, to] when fromIncluded; false when the sink said stop.
// The playhead's time stands at each event while its handler runs, so a player halted by a handler
// resumes right after that event, losing none and repeating none.
bool fireBetween(const AnimationClip& clip, float from, float to, bool fromIncluded, float& time,
                 const ClipPlayhead::EventSink& sink) {
    const auto& events = clip.events;
    auto it = fromIncluded ? std::lower_bound(events.begin(), events.end(), from,
                                              [](const AnimationEvent& e, float t) { return e.time < t; })
                           : std::upper_bound(events.begin(), events.end(), from,
                                              [](float t, const AnimationEvent& e) { return t < e.time; });
    // By index: the events belong to a clip the caller keeps alive, but stay careful with the sink.
    for (std::size_t i = static_cast<std::size_t>(it - events.begin()); i < events.size(); ++i) {
        if (events[i].time > to)
            break;
        time = events[i].time;
        if (!sink(events[i]))
            return false;
    }
    return true;
}

} // namespace

void ClipPlayhead::start(std::shared_ptr<const AnimationClip> clip, float seconds, bool loop) {
    clip_ = std::move(clip);
    loop_ = loop;
    playing_ = clip_ != nullptr;
    ended_ = false;
    fresh_ = true;
    generation_ = nextGeneration();
    time_ = 0.0f;
    if (!clip_)
        return;
    const float length = clip_->length;
    seconds = std::max(0.0f, seconds);
    if (loop_ && length > 0.0f)
        time_ = std::fmod(seconds, length);
    else
        time_ = std::min(seconds, length);
}

void ClipPlayhead::stop() {
    playing_ = false;
    fresh_ = false;
    generation_ = nextGeneration();
}

void ClipPlayhead::reset() {
    stop();
    clip_.reset();
    time_ = 0.0f;
    ended_ = false;
}

float ClipPlayhead::normalizedTime() const {
    if (!clip_ || clip_->length <= 0.0f)
        return 0.0f;
    return time_ / clip_->length;
}

ClipPlayhead::Step ClipPlayhead::advance(float clipSeconds, const EventSink& sink) {
    Step step;
    if (!clip_ || !playing_)
        return step;
    // Ours may be replaced by a handler; this one stays alive until the step is done.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const float length = clip->length;
    float from = time_;
    float to = from + std::max(0.0f, clipSeconds);
    bool fromIncluded = fresh_;
    fresh_ = false;

    if (loop_ && length > 0.0f) {
        for (int wraps = 0; to >= length; ++wraps) {
            if (wraps == kMaxWrapsPerStep) {
                to = std::fmod(to, length);
                break;
            }
            if (!fireBetween(*clip, from, length, fromIncluded, time_, sink))
                return {true};
            to -= length;
            from = 0.0f;
            fromIncluded = true; // a new round: its start time is due again
            time_ = 0.0f;
        }
        step.stopped = !fireBetween(*clip, from, to, fromIncluded, time_, sink);
        if (!step.stopped)
            time_ = to;
        return step;
    }

    const bool reachesEnd = to >= length;
    if (reachesEnd) {
        step.overshoot = to - length;
        to = length;
    }
    step.stopped = !fireBetween(*clip, from, to, fromIncluded, time_, sink);
    if (step.stopped)
        return step;
    time_ = to;
    if (reachesEnd && !ended_) {
        ended_ = true;
        step.ended = true;
    }
    return step;
}

} // namespace platform
