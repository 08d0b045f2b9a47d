/*
 * Keeps a number within a range and ties it to a draggable track. Pointer events become a share of
 * the track, then a value, and set() clamps it, moves the fill and handle, and tells the bindings
 * and listeners if it changed.
 */
#include "platform/ui/Slider.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

bool parseEnum(std::string_view name, SliderDirection& out) {
    static constexpr std::array<std::string_view, 4> kNames = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                               "TopToBottom"};
    // The index is cast straight to the enum, so the names must stay in the order of its values.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<SliderDirection>(i);
            return true;
        }
    return false;
}

namespace {
bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
} // namespace

float Slider::clampValue(float v) const {
    // minValue may be above maxValue, so the bounds are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can step outside a fractional range: in 0.5..3.5, 3.5 rounds to 4 and is brought
    // back to 3.
    if (wholeNumbers)
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::set(float v, bool notify) {
    const float before = value();
    value_ = clampValue(v);
    updateVisuals();
    // The visuals are already updated, even for a silent set. Drag moves that round to the same
    // whole number stop here without calling anyone.
    if (!notify || value_ == before)
        return;
    const std::vector<Call> calls = onValueChanged; // a binding may change the bindings
    const auto listeners = listeners_;
    for (const Call& call : calls)
        call();
    for (const auto& listener : listeners)
        listener(value_);
}

void Slider::setFromPointer(glm::vec2 screenPosition) {
    const ScreenRect r = uiFrameOf(object()).screenRect();
    const int axis = vertical(direction) ? 1 : 0;
    const float start = axis ? r.y : r.x, length = axis ? r.h : r.w;
    if (length <= 0)
        return;
    // On a track starting at 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when reversed.
    float n = std::clamp((screenPosition[axis] - start) / length, 0.0f, 1.0f);
    if (reversed(direction))
        n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const int axis = vertical(direction) ? 1 : 0;
    const bool back = reversed(direction);
    if (UiRect* fill = fillRect.get()) {
        // Reversed fills grow from the far end: a share of 0.25 spans 0.75..1. Only the slider's
        // own axis is changed.
        fill->anchorMin[axis] = back ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = back ? 1.0f : n;
    }
    if (UiRect* handle = handleRect.get())
        handle->anchorMin[axis] = handle->anchorMax[axis] = back ? 1.0f - n : n;
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (!interactable)
        return;
    dragging_ = true;
    pointerReleased = false;
    setFromPointer(e.position);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (dragging_)
        setFromPointer(e.position);
}

void Slider::onPointerUp(const PointerEvent& e, bool) {
    // A release counts only if the press was accepted by an interactable slider.
    if (!dragging_)
        return;
    // The last move may arrive with the release.
    setFromPointer(e.position);
    dragging_ = false;
    pointerReleased = true;
    spdlog::debug("UI: '{}' released at {}", name(), value());
}

} // namespace platform
