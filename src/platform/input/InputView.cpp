/*
 * Turns queued host events into per-tick state for one clock. InputTrack::feed runs as events
 * arrive, filters them by the state already fed and queues the rest; advance later consumes part
 * of each queue, then rebuilds the touch list and the wheel total. A track therefore holds two
 * held states, the fed one ahead and the seen one behind, which agree once its queue is empty.
 */
#include "platform/input/InputView.h"

#include <algorithm>

namespace platform {

bool InputTrack::feed(InputEventKind kind, glm::vec2 position) {
    switch (kind) {
    case InputEventKind::Press:
        if (fedHeld_)
            return false;
        fedHeld_ = true;
        break;
    case InputEventKind::Release:
    case InputEventKind::Cancel:
        if (!fedHeld_)
            return false;
        fedHeld_ = false;
        break;
    case InputEventKind::Move:
        if (!fedHeld_)
            return false;
        fedPosition_ = position;
        if (!pending_.empty() && pending_.back().kind == InputEventKind::Move) {
            pending_.back().position = position;
            return true;
        }
        pending_.push_back({kind, position});
        return true;
    }
    // The position given with a cancel is ignored: pointerCanceled feeds (0, 0), and using it
    // would make the touch jump to the corner as it ends.
    if (kind == InputEventKind::Cancel)
        position = fedPosition_;
    fedPosition_ = position;
    const auto isEdge = [](const Event& e) { return e.kind != InputEventKind::Move; };
    // With 16 edges waiting, a new one pushes out the first two and the moves before and between
    // them. A queue that starts with a release loses that and the following press, so the track
    // stays held until the next release.
    if (std::count_if(pending_.begin(), pending_.end(), isEdge) >= kMaxPendingEdges) {
        // Edges alternate, so dropping the two oldest keeps the held state this clock will reach.
        auto second =
            std::find_if(std::find_if(pending_.begin(), pending_.end(), isEdge) + 1, pending_.end(), isEdge);
        pending_.erase(pending_.begin(), second + 1);
    }
    pending_.push_back({kind, position});
    return true;
}

void InputTrack::step() {
    pressed_ = released_ = canceled_ = false;
    const glm::vec2 before = position_;
    bool moved = false;
    // A press at x 10, a move to 30 and a release at 30 take three ticks: down with delta 0, moved
    // by 20, then released with delta 0. A move to the same position does not set moved, so a
    // release behind it is taken in the same tick.
    while (!pending_.empty()) {
        const Event e = pending_.front();
        // A finger that moved and lifted within one tick moves in this one and lifts in the next:
        // whoever reads only the moves (a slider, the map) must not lose the last of a quick drag.
        if (moved && e.kind != InputEventKind::Move)
            break;
        pending_.pop_front();
        if (e.kind == InputEventKind::Move) {
            moved = moved || e.position != position_;
            position_ = e.position;
            continue;
        }
        position_ = e.position;
        if (e.kind == InputEventKind::Press) {
            held_ = pressed_ = true;
        } else {
            held_ = false;
            released_ = true;
            canceled_ = e.kind == InputEventKind::Cancel;
        }
        break; // one edge per tick: moves after it wait for the next
    }
    // At a press, before is where the previous touch ended, so the difference would be a false
    // jump.
    delta_ = pressed_ ? glm::vec2(0.0f) : position_ - before;
}

std::optional<Touch> InputTrack::asTouch(int fingerId) const {
    if (!held_ && !released_)
        return std::nullopt;
    Touch t;
    t.fingerId = fingerId;
    t.position = position_;
    t.deltaPosition = delta_;
    // A cancel sets released_ too, so canceled_ has to be tested before it.
    if (pressed_)
        t.phase = TouchPhase::Began;
    else if (canceled_)
        t.phase = TouchPhase::Canceled;
    else if (released_)
        t.phase = TouchPhase::Ended;
    else if (delta_ != glm::vec2(0.0f))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

void InputView::key(Key key, bool down) {
    keys_[static_cast<std::size_t>(key)].feed(down ? InputEventKind::Press : InputEventKind::Release,
                                              glm::vec2(0.0f));
}

void InputView::mouseButton(int button, bool down, glm::vec2 position) {
    mouse_[static_cast<std::size_t>(button)].feed(down ? InputEventKind::Press : InputEventKind::Release,
                                                  position);
}

void InputView::mouseMove(glm::vec2 position) {
    for (InputTrack& b : mouse_)
        b.feed(InputEventKind::Move, position);
}

bool InputView::finger(int fingerId, InputEventKind kind, glm::vec2 position) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == fingerId; });
    if (it == fingers_.end()) {
        if (kind != InputEventKind::Press)
            return true; // a finger that is not down: nothing to do
        if (fingers_.size() >= kMaxFingers) {
            // Make room from a finger already lifted whose taps still wait for this clock.
            auto lifted = std::find_if(fingers_.begin(), fingers_.end(),
                                       [](const Finger& f) { return !f.track.fedHeld(); });
            if (lifted == fingers_.end())
                return false;
            fingers_.erase(lifted);
        }
        fingers_.push_back({fingerId, {}});
        // push_back may reallocate the vector, so the iterator is taken afresh.
        it = fingers_.end() - 1;
    }
    // The result of feed is dropped on purpose: false from this method means only that there was
    // no room, not a repeated press.
    it->track.feed(kind, position);
    return true;
}

void InputView::wheel(glm::vec2 delta) {
    pendingWheel_ += delta;
}

void InputView::advance() {
    for (InputTrack& k : keys_)
        k.advance();
    for (InputTrack& b : mouse_)
        b.advance();
    touches_.clear();
    for (Finger& f : fingers_) {
        f.track.advance();
        if (auto t = f.track.asTouch(f.id))
            touches_.push_back(*t);
    }
    // idle is false while released_ is set, so a lifted finger shows its end at this tick and is
    // erased at the next, unless a new press is waiting.
    std::erase_if(fingers_, [](const Finger& f) { return f.track.idle(); });
    wheel_ = pendingWheel_;
    pendingWheel_ = glm::vec2(0.0f);
}

} // namespace platform
