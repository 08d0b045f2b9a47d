#pragma once
// What one clock of the game (the physics steps, or the frames) sees of the host's events. Events
// queue per key, button and finger; each tick of the clock takes the moves that are waiting and at
// most one press or release. So a tap that starts and ends between two ticks is a press at one tick
// and a release at the next, and nothing is seen twice. Input keeps one view per clock.

#include "platform/input/InputTypes.h"

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

enum class InputEventKind : std::uint8_t { Press, Move, Release, Cancel };

// One key, button or finger as one clock sees it.
class InputTrack {
public:
    // Queues an event; false (and nothing queued) when it changes nothing: a press while held (key
    // repeat), a release or move while up.
    bool feed(InputEventKind kind, glm::vec2 position);
    // Takes the waiting moves and at most one press or release.
    void advance() {
        if (pending_.empty() && !pressed_ && !released_ && delta_ == glm::vec2(0.0f))
            return; // a tick with nothing waiting changes nothing (most keys, most ticks)
        step();
    }

    bool held() const { return held_; }
    bool pressed() const { return pressed_; }   // went down at this tick
    bool released() const { return released_; } // went up (or was canceled) at this tick
    bool canceled() const { return canceled_; }
    glm::vec2 position() const { return position_; }
    glm::vec2 delta() const { return delta_; }
    // Down after every event fed so far (the host's view, ahead of the clock's).
    bool fedHeld() const { return fedHeld_; }
    // Nothing held, shown at this tick or waiting.
    bool idle() const { return !held_ && !released_ && pending_.empty(); }
    // What a finger shows at this tick; nothing when it is up and did not just end.
    std::optional<Touch> asTouch(int fingerId) const;

private:
    struct Event {
        InputEventKind kind;
        glm::vec2 position; // screen pixels
    };
    // Presses and releases that may wait for a clock that does not tick (a paused game); beyond
    // this the oldest press and release go, so the latest taps survive a long pause.
    static constexpr int kMaxPendingEdges = 16;
    void step();

    std::deque<Event> pending_; // fed, not yet seen by this clock; moves in a row merged
    bool fedHeld_ = false;
    glm::vec2 fedPosition_{0.0f}; // position of the last event fed (a cancel keeps it)
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool canceled_ = false;
    glm::vec2 position_{0.0f}; // pixels, as of the last event seen
    glm::vec2 delta_{0.0f};    // pixels moved at this tick (0 at a press)
};

class InputView {
public:
    void key(Key key, bool down);
    void mouseButton(int button, bool down, glm::vec2 position);
    // Moves every held button's position (the mouse-as-pointer drags with it).
    void mouseMove(glm::vec2 position);
    // False when a new finger does not fit (too many fingers down at once).
    bool finger(int fingerId, InputEventKind kind, glm::vec2 position);
    void wheel(glm::vec2 delta);
    void advance();

    const InputTrack& key(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    const InputTrack& mouseButton(int button) const { return mouse_[static_cast<std::size_t>(button)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    glm::vec2 wheelDelta() const { return wheel_; }

private:
    struct Finger {
        int id;
        InputTrack track;
    };
    static constexpr std::size_t kMaxFingers = 20;

    std::array<InputTrack, kKeyCount> keys_;
    std::array<InputTrack, kMouseButtonCount> mouse_;
    std::vector<Finger> fingers_;  // in order of first press: touch 0 is the finger down longest
    std::vector<Touch> touches_;   // what the fingers show at this tick
    glm::vec2 pendingWheel_{0.0f}; // wheel steps fed since the last tick
    glm::vec2 wheel_{0.0f};        // wheel steps of this tick
};

} // namespace platform
