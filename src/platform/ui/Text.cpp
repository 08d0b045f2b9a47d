/*
 * Finds an alignment by its name's place in a table; an unknown name returns false and leaves out
 * as it was.
 */
#include "platform/ui/Text.h"

#include <array>

namespace platform {

bool parseEnum(std::string_view name, TextAlignment& out) {
    // Same order as the enum, because the index is cast to it: "MiddleLeft" at index 3 becomes
    // value 3.
    static constexpr std::array<std::string_view, 9> kNames = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
    };
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<TextAlignment>(i);
            return true;
        }
    return false;
}

} // namespace platform
