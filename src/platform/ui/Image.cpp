/*
 * Reads fill method names and keeps the fill share within 0..1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

bool parseEnum(std::string_view name, FillMethod& out) {
    static constexpr std::pair<std::string_view, FillMethod> kNames[] = {
        {"None", FillMethod::None},
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360},
    };
    // Names must match exactly, including case. An unknown name returns false and leaves out
    // unchanged, so the caller's earlier value survives.
    for (const auto& [n, m] : kNames)
        if (n == name) {
            out = m;
            return true;
        }
    return false;
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace platform
