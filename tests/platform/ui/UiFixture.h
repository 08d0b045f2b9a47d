/*
 * Builds a small UI tree in a TestWorld's scene without asset files. A test makes a canvas first,
 * then hangs rects or images under it or under each other, since every rect needs a parent object.
 * RectLayout is copied field by field into the new UiRect, so later changes to the layout do not
 * reach the object. The scene owns what is made; callers only hold references into it.
 */
#pragma once
// Small UI trees built in code for the UI tests.

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace ui_test {

struct RectLayout {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0.0f}; // anchored position, reference pixels
    // Added to the span between the anchors: with equal anchors it is the size itself.
    glm::vec2 size{100.0f};   // size delta, reference pixels
};

inline platform::Canvas& makeCanvas(testing_support::TestWorld& w, const char* name, int sortingOrder = 0) {
    auto& c = w.scene().createObject(name).addComponent<platform::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

inline platform::SceneObject& makeRect(testing_support::TestWorld& w, platform::SceneObject& parent,
                                       const char* name, const RectLayout& layout) {
    platform::SceneObject& o = w.scene().createObject(name, &parent.transform());
    auto& r = o.addComponent<platform::UiRect>();
    r.anchorMin = layout.anchorMin;
    r.anchorMax = layout.anchorMax;
    r.pivot = layout.pivot;
    r.anchoredPosition = layout.position;
    r.sizeDelta = layout.size;
    return o;
}

// A rect with an Image that takes the pointer.
inline platform::SceneObject& makeImage(testing_support::TestWorld& w, platform::SceneObject& parent,
                                        const char* name, const RectLayout& layout) {
    platform::SceneObject& o = makeRect(w, parent, name, layout);
    o.addComponent<platform::Image>();
    return o;
}

inline platform::ScreenRect screenRectOf(const platform::SceneObject& o) {
    return o.getComponent<platform::UiRect>()->screenRect();
}

// Anchors on opposite corners and a zero size delta: exactly the parent's rect.
inline const RectLayout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

} // namespace ui_test
