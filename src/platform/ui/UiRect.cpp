/*
 * Resolves anchored layout to screen pixels. uiFrameOf climbs to the root, starts there from a
 * screen frame, and applies uiChildFrame on the way back down. No result is kept here, so each
 * call walks the whole parent chain.
 */
#include "platform/ui/UiRect.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScreenRect UiFrame::screenRect() const {
    // A negative scale mirrors the rect; the screen rect stays the same area.
    const glm::vec2 a = toScreen(min), b = toScreen(max);
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiFrame UiRect::frameIn(const UiFrame& parent) const {
    const glm::vec2 parentSize = parent.max - parent.min;
    const glm::vec2 anchorLo = parent.min + anchorMin * parentSize;
    const glm::vec2 anchorHi = parent.min + anchorMax * parentSize;
    // Stretched anchors make sizeDelta a margin: anchors 0 and 1 in a 200 wide parent with -20
    // give 180.
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
    // In a parent spanning 0 to 200, anchors and pivot at 0.5, offset 10 and size 100 put the
    // pivot at 110 and the rect at 60 to 160.
    const glm::vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    const glm::vec3 s = transform().localScale();

    UiFrame f;
    f.origin = parent.toScreen(pivotInParent);
    f.scale = parent.scale * glm::vec2(s.x, s.y);
    f.min = -pivot * size;
    f.max = (glm::vec2(1.0f) - pivot) * size;
    f.underCanvas = parent.underCanvas;
    return f;
}

ScreenRect UiRect::screenRect() const {
    return uiFrameOf(object()).screenRect();
}

UiFrame uiChildFrame(const SceneObject& child, const UiFrame& parentFrame) {
    // Only the outermost canvas starts a new frame; one nested inside it is laid out by its UiRect
    // like any element.
    if (!parentFrame.underCanvas)
        if (const Canvas* canvas = child.getComponent<Canvas>())
            return canvas->frame();
    if (const UiRect* rect = child.getComponent<UiRect>())
        return rect->frameIn(parentFrame);
    return parentFrame;
}

UiFrame uiFrameOf(const SceneObject& object) {
    const Transform* parent = object.transform().parent();
    if (parent)
        return uiChildFrame(object, uiFrameOf(parent->object()));
    // A root: the screen, seen by a canvas or by a stray rect at one pixel per reference pixel.
    const Engine& engine = object.scene().engine();
    UiFrame screen;
    screen.max =
        glm::vec2(static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight()));
    return uiChildFrame(object, screen);
}

} // namespace platform
