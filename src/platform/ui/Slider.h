#pragma once
// A value between minValue and maxValue that the pointer drags: a press sets the value from where
// it lands along the slider's rect, and it follows while held. The game reads isDragging() to know
// the slider is held, and pointerReleased to take the value once the pointer lets go.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/UiPointerHandler.h"
#include "platform/ui/UiRect.h"

#include <functional>
#include <string_view>
#include <vector>

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
bool parseEnum(std::string_view name, SliderDirection& out);

class Slider : public Component, public UiPointerHandler {
public:
    static constexpr const char* typeName = "Slider";
    static void reflect(TypeBuilder<Slider>& t) {
        t.field("interactable", &Slider::interactable)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("direction", &Slider::direction)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("onValueChanged", &Slider::onValueChanged);
    }

    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;                                // values round to integers
    SliderDirection direction = SliderDirection::LeftToRight; // where minValue lies
    Ref<UiRect> fillRect;             // anchored from the minimum end to the value (may be empty)
    Ref<UiRect> handleRect;           // anchored at the value (may be empty)
    std::vector<Call> onValueChanged; // run when the value changes; they read value()
    bool pointerReleased = false;     // set when a drag ends, cleared by the next press (or the game)

    // The value, kept inside the range (and whole when wholeNumbers).
    float value() const { return clampValue(value_); }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    bool isDragging() const { return dragging_; }

    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    void onEnable() override { updateVisuals(); }
    void onDisable() override { dragging_ = false; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool releasedOver) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void setFromPointer(glm::vec2 screenPosition);
    // Moves the fill and handle rects to the value.
    void updateVisuals();

    float value_ = 0.0f; // as set; read through value(), which keeps it in range
    bool dragging_ = false;
    std::vector<std::function<void(float)>> listeners_; // added by code, run after onValueChanged
};

} // namespace platform
