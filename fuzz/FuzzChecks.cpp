/*
 * Checks a message's length, then its bytes, and describes the first breach found.
 */
#include "FuzzChecks.h"

#include <fmt/format.h>

namespace fuzzing {

std::string checkMessage(std::string_view text) {
    if (text.size() > kMaxMessageLength)
        return fmt::format("a message of {} bytes: {}...", text.size(), text.substr(0, 200));
    // Unsigned, or UTF-8 bytes would be negative where char is signed and count as control
    // characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return fmt::format("a control character {:#04x} in the message: {}", static_cast<int>(c),
                               text.substr(0, 200));
    return {};
}

} // namespace fuzzing
