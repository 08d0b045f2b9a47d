#pragma once
// A control that runs its bindings when a pointer that pressed it lets go over it. The bindings
// from the scene file run first, then the listeners code added.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/UiPointerHandler.h"

#include <functional>
#include <vector>

namespace platform {

class Button : public Component, public UiPointerHandler {
public:
    static constexpr const char* typeName = "Button";
    static void reflect(TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    }

    bool interactable = true;  // false: the button still blocks the pointer but does nothing
    std::vector<Call> onClick; // operations run on a click, in order

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the bindings and the listeners, as a click does.
    void click();
    // Held down by a pointer now (the host draws it pressed).
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool releasedOver) override;
    void onDisable() override { pressed_ = false; }

private:
    std::vector<std::function<void()>> listeners_; // added by code, run after onClick
    bool pressed_ = false;                         // a press is on the button
};

} // namespace platform
