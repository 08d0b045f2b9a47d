#pragma once
// A component that takes pointer presses on the UI (Button, Slider, or game code). The UI system
// sends a press to the nearest handler at or above the top-most element under the pointer, and
// the drags and the release of that pointer to the same handler.

#include <glm/glm.hpp>

namespace platform {

struct PointerEvent {
    int pointerId = 0;             // finger id; -1 for the mouse when it is not finger 0
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f}; // where this pointer went down
    glm::vec2 delta{0.0f};         // pixels moved since the last event of this pointer
};

class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    // releasedOver: the pointer let go over this same handler (a click); false for a cancel.
    virtual void onPointerUp(const PointerEvent&, bool releasedOver) { (void)releasedOver; }
    // The mouse cursor came over this handler / left it (fingers do not hover).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
};

} // namespace platform
