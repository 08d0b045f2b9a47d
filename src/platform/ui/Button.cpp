/*
 * Turns pointer presses into clicks: pointer down records a press, and the release becomes a click
 * only if it lands over the button while that is still interactable. look() derives the appearance
 * from the same flags.
 */
#include "platform/ui/Button.h"

#include <spdlog/spdlog.h>

namespace platform {

void Button::click() {
    // Copies: a binding may close the panel, destroy this button or change its bindings.
    const std::vector<Call> calls = onClick;
    const auto listeners = listeners_;
    spdlog::debug("UI: '{}' clicked", name());
    for (const Call& call : calls)
        call(); // a binding that cannot run logs itself
    for (const auto& listener : listeners)
        listener();
}

ButtonLook Button::look() const {
    if (!interactable)
        return ButtonLook::Disabled;
    if (pressed_)
        return ButtonLook::Pressed;
    return highlighted_ ? ButtonLook::Highlighted : ButtonLook::Normal;
}

const glm::vec4& Button::tint() const {
    switch (look()) {
    case ButtonLook::Pressed:
        return pressedColor;
    case ButtonLook::Highlighted:
        return highlightedColor;
    case ButtonLook::Disabled:
        return disabledColor;
    default:
        return normalColor;
    }
}

void Button::onPointerDown(const PointerEvent&) {
    pressed_ = interactable;
}

void Button::onPointerUp(const PointerEvent&, bool releasedOver) {
    // The press ends wherever the pointer is released. It is cleared before click(), so handlers
    // see isPressed() false, and no member is touched after they run.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && releasedOver && interactable)
        click();
}

} // namespace platform
