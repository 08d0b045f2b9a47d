#pragma once
// The input the game polls: touches, mouse buttons and position, wheel and keys.
//
// The host feeds events between frames. Two clocks read them, each seeing every event once:
// - Inside fixedUpdate a query answers for the current physics step. A press or release waits until
//   a step has seen it: frames without a step (a small time scale) keep it for the next step, and
//   when a frame runs several steps only the first one after the press sees it go down.
// - Anywhere else (update, lateUpdate, the UI) a query answers for the current frame, whether or
//   not the frame ran a step, so buttons keep working while the game is paused.
// Each tick of a clock takes at most one press or release per key, button or finger. A press and
// release that arrive together are seen as down (and held) at one tick and as up at the next, so
// code that polls "down" and then "up" sees both. Moves that arrive together are merged. While no
// step runs at all (time scale 0) each key, button and finger keeps its latest 8 taps for the steps.
//
// On the desktop the left mouse button also acts as finger 0 (setMouseAsTouch), so touch-only play
// works with a mouse; real fingers should then use other ids.

#include "platform/input/InputTypes.h"
#include "platform/input/InputView.h"

#include <optional>
#include <vector>

namespace platform {

class Input {
public:
    static constexpr int kMouseFingerId = 0;   // the finger the left button plays when it acts as a touch
    static constexpr int kMousePointerId = -1; // the left button's pointer id when it is not a finger

    // ---- fed by the host, between frames; positions in screen pixels, origin bottom-left ----
    void pointerDown(int fingerId, glm::vec2 position);
    void pointerMoved(int fingerId, glm::vec2 position);
    void pointerUp(int fingerId, glm::vec2 position);
    void pointerCanceled(int fingerId);
    void mouseButton(int button, bool down, glm::vec2 position);
    void mouseMove(glm::vec2 position);
    void wheel(glm::vec2 delta);
    // A press while the key is held (the system's key repeat) is ignored.
    void key(Key key, bool down);
    void setMouseAsTouch(bool on);
    bool mouseAsTouch() const { return mouseAsTouch_; }

    // ---- called by the engine ----
    void beginStep(); // the step about to run sees the events that arrived since the last one
    void endStep();   // back to the frame's view
    // The frame's view takes the events fed since the last frame. The UI system calls it at the start
    // of the update phase, before it reads the pointer; a second call in the same frame does nothing.
    void beginFrame();
    void endFrame(); // the next beginFrame starts a new frame

    // ---- read by the game (the step's view inside fixedUpdate, else the frame's) ----
    int touchCount() const { return static_cast<int>(view().touches().size()); }
    // A touch by index, 0 first; a touch with fingerId -1 (and a logged error) when out of range.
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return view().touches(); }
    bool getMouseButtonDown(int button) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonUp(int button) const;
    // Where the cursor is now, pixels.
    glm::vec2 mousePosition() const { return mousePosition_; }
    // A mouse has been fed (moved or pressed) at least once: there is a cursor to hover with.
    bool mousePresent() const { return mousePresent_; }
    // Wheel steps of this step (or frame); y is the usual wheel.
    glm::vec2 mouseScrollDelta() const { return view().wheelDelta(); }
    bool getKeyDown(Key key) const { return validKey(key) && view().key(key).pressed(); }
    bool getKey(Key key) const { return validKey(key) && view().key(key).held(); }
    bool getKeyUp(Key key) const { return validKey(key) && view().key(key).released(); }
    // The left button as a pointer with id kMousePointerId, for the UI when the mouse is not already
    // finger 0; nothing when the button is up and was not just released.
    std::optional<Touch> mousePointer() const;
    bool inStep() const { return inStep_; }

private:
    const InputView& view() const { return inStep_ ? step_ : frame_; }
    static bool validKey(Key key) { return static_cast<int>(key) < kKeyCount; }
    static bool validButton(int button);
    void finger(int fingerId, InputEventKind kind, glm::vec2 position);

    InputView step_;                // what the physics steps see
    InputView frame_;               // what the frames see
    glm::vec2 mousePosition_{0.0f}; // last cursor position fed, pixels
    bool mousePresent_ = false;     // a mouse event has come
    bool mouseAsTouch_ = true;      // the left button also feeds finger 0
    bool inStep_ = false;           // between beginStep and endStep
    bool frameBegun_ = false;       // beginFrame has run in this frame
};

} // namespace platform
