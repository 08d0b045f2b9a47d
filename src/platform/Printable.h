#pragma once
// Names and texts from files go into one-line messages: a name holding a newline must not break the
// line, and a name of a megabyte must not fill the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Long enough for any name the game gives an object, a state or a key.
constexpr std::size_t kShownNameBytes = 80;

// text with control characters and bytes that are not UTF-8 written as escapes (\n, \t, \x01), cut
// after maxBytes of it with a marker giving the whole size: "abc... (1048576 bytes)".
std::string printable(std::string_view text, std::size_t maxBytes = kShownNameBytes);

} // namespace platform
