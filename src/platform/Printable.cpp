/*
 * Turns arbitrary bytes into valid UTF-8 text in one pass over the input. Printable ASCII and
 * whole UTF-8 sequences are copied, and other bytes become escapes. The byte limit applies to the
 * input, so escapes can make the result longer than the limit.
 */
#include "platform/Printable.h"

#include <fmt/format.h>

namespace platform {

namespace {

// Bytes of the UTF-8 sequence starting at text[i]; 0 when it is not a whole, valid one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t n = 0;
    unsigned min = 0, cp = 0;
    // 0xc0 and 0xc1 could only start overlong forms, and leads from 0xf5 up only values past
    // 0x10ffff, so none of them is accepted.
    if (lead >= 0xc2 && lead <= 0xdf)
        n = 2, min = 0x80, cp = lead & 0x1fu;
    else if (lead >= 0xe0 && lead <= 0xef)
        n = 3, min = 0x800, cp = lead & 0x0fu;
    else if (lead >= 0xf0 && lead <= 0xf4)
        n = 4, min = 0x10000, cp = lead & 0x07u;
    else
        return 0;
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        cp = (cp << 6) | (byte(i + k) & 0x3fu);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (cp < min || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff)
        return 0;
    return n;
}

} // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && i < maxBytes;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t n = utf8Length(text, i); n > 0) {
                if (i + n > maxBytes)
                    break; // a character is not split
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        // One bad byte is escaped at a time, so decoding can pick up again at the next byte.
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += fmt::format("\\x{:02x}", c);
        }
        ++i;
    }
    if (i < text.size())
        out += fmt::format("... ({} bytes)", text.size());
    return out;
}

} // namespace platform
