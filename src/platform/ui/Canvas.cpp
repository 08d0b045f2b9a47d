/*
 * Converts between the engine's screen and the reference resolution a layout is made for.
 * scaleFactor() gives the ratio, and frame() divides the screen by it to get the area to lay out.
 * Enabling and disabling keep the UI system's canvas list in step.
 */
#include "platform/ui/Canvas.h"

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

float Canvas::scaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1.0f;
    // Blend in log space: a screen twice as wide and half as high keeps the scale at 1 for 0.5.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // With 3840x1080 against 1920x1080 and match 0.5, the logs are 1 and 0, so the scale is 2^0.5,
    // about 1.41; frame() is then about 2715x764 units.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    const Engine& e = engine();
    return scaleFactor({static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())},
                       referenceResolution, matchWidthOrHeight);
}

UiFrame Canvas::frame() const {
    const Engine& e = engine();
    const float s = scaleFactor();
    UiFrame f;
    f.scale = glm::vec2(s);
    f.max = glm::vec2(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())) / s;
    f.underCanvas = true;
    return f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>())
            return false;
    return true;
}

void Canvas::onEnable() {
    engine().ui().addCanvas(*this);
}
void Canvas::onDisable() {
    engine().ui().removeCanvas(*this);
}

} // namespace platform
