#pragma once
// The root of a UI tree: lays its elements out in a reference resolution (1920x1080) scaled to
// the screen as a phone game does, blending the width and height ratios. Canvases with a higher
// sorting order draw on top and take the pointer first. A canvas below another canvas is laid out
// as an element of the outer one and draws with it (its own sorting order is not used).

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/UiRect.h"

#include <glm/glm.hpp>

namespace platform {

class Canvas : public Component {
public:
    static constexpr const char* typeName = "Canvas";
    static void reflect(TypeBuilder<Canvas>& t) {
        t.field("sortingOrder", &Canvas::sortingOrder)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }

    int sortingOrder = 0;                            // higher draws on top
    glm::vec2 referenceResolution{1920.0f, 1080.0f}; // the screen the layout is made for, pixels
    float matchWidthOrHeight = 0.5f;                 // 0 follows the width, 1 the height, between: blended

    // Screen pixels per reference pixel for the engine's screen.
    float scaleFactor() const;
    static float scaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    // The whole screen as this canvas lays it out.
    UiFrame frame() const;
    // No canvas above this one.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace platform
