#pragma once
// Layout of a UI element inside its parent's rect, in reference pixels of its canvas (a 1920x1080
// layout scaled to the screen). The anchors are fractions of the parent's rect; the pivot is the
// point of this rect that anchoredPosition places, relative to the anchors. The transform's local
// scale scales the rect (and its children) about the pivot; rotation is not used by the UI.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>

namespace platform {

// A rectangle on screen in pixels, origin bottom-left, y up.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Where an element's local space lies on screen: screen = origin + scale * local. Local space is in
// reference pixels with the element's pivot at 0.
struct UiFrame {
    glm::vec2 origin{0.0f}; // screen pixels of the local origin
    glm::vec2 scale{1.0f};  // screen pixels per reference pixel, along x and y
    glm::vec2 min{0.0f};    // the element's rect in local space
    glm::vec2 max{0.0f};
    bool underCanvas = false; // false for objects outside every canvas

    glm::vec2 toScreen(glm::vec2 local) const { return origin + scale * local; }
    ScreenRect screenRect() const;
};

class UiRect : public Component {
public:
    static constexpr const char* typeName = "UiRect";
    static void reflect(TypeBuilder<UiRect>& t) {
        t.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("pivot", &UiRect::pivot)
            .field("anchoredPosition", &UiRect::anchoredPosition)
            .field("sizeDelta", &UiRect::sizeDelta);
    }

    glm::vec2 anchorMin{0.5f};        // lower-left anchor, fraction of the parent's rect
    glm::vec2 anchorMax{0.5f};        // upper-right anchor; equal anchors pin a fixed-size rect
    glm::vec2 pivot{0.5f};            // fraction of this rect that anchoredPosition places
    glm::vec2 anchoredPosition{0.0f}; // pivot offset from the anchors' reference point, reference pixels
    glm::vec2 sizeDelta{100.0f};      // size beyond the anchors' span, reference pixels

    // This rect's frame inside its parent's frame.
    UiFrame frameIn(const UiFrame& parent) const;
    // On screen, through the parent rects up to the canvas.
    ScreenRect screenRect() const;
};

// The frame of an object: the screen for a canvas, its rect for an element, and its parent's frame
// for an object without a UiRect. Objects outside every canvas get the screen at scale 1.
UiFrame uiFrameOf(const SceneObject& object);
// The frame of a child, given its parent's.
UiFrame uiChildFrame(const SceneObject& child, const UiFrame& parentFrame);

} // namespace platform
