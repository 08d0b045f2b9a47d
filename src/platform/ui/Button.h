#pragma once
// A control that runs its bindings when a pointer that pressed it lets go over it. The bindings
// from the scene file run first, then the listeners code added. It looks different under the mouse
// and while held: the host multiplies its image's colour by the tint of its look.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/UiPointerHandler.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

enum class ButtonLook { Normal, Highlighted, Pressed, Disabled };

class Button : public Component, public UiPointerHandler {
public:
    static constexpr const char* typeName = "Button";
    static void reflect(TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("normalColor", &Button::normalColor)
            .field("highlightedColor", &Button::highlightedColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor);
    }

    bool interactable = true;  // false: the button still blocks the pointer but does nothing
    std::vector<Call> onClick; // operations run on a click, in order
    // Tints of the looks, multiplied with the image's colour (above 1 lightens, up to white).
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{1.2f, 1.2f, 1.2f, 1.0f};
    glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    glm::vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.6f}; // greyed and faded: it does nothing now

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the bindings and the listeners, as a click does.
    void click();
    // Held down by a pointer now (the host draws it pressed).
    bool isPressed() const { return pressed_; }
    // The mouse cursor is over it.
    bool isHighlighted() const { return highlighted_; }
    // Not interactable: disabled; held: pressed; else under the mouse: highlighted; else normal.
    ButtonLook look() const;
    const glm::vec4& tint() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool releasedOver) override;
    void onPointerEnter() override { highlighted_ = true; }
    void onPointerExit() override { highlighted_ = false; }
    void onDisable() override { pressed_ = highlighted_ = false; }

private:
    std::vector<std::function<void()>> listeners_; // added by code, run after onClick
    bool pressed_ = false;                         // a press is on the button
    bool highlighted_ = false;                     // the mouse is over it
};

} // namespace platform
