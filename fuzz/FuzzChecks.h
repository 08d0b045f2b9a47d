#pragma once
// What every fuzz target checks of the run it was given, besides not crashing. Each entry returns ""
// when the input was handled soundly, else what went wrong; the libFuzzer main aborts on that (so
// the input is kept as a crash), the normal tests replay the kept inputs and expect "".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// Messages a person reads go on one line and stay short whatever the input holds.
constexpr std::size_t kMaxMessageLength = 4096;

// "" when text is one printable line of at most kMaxMessageLength bytes.
std::string checkMessage(std::string_view text);

// The input-script parser on a whole file.
std::string inputScriptOnce(const std::uint8_t* data, std::size_t size);

// The content loader: the first byte picks which kind of file the rest is (a scene, a prefab, a
// clip, a mesh or a material), put into a copy of the game's content and loaded from a scene.
std::string contentOnce(const std::uint8_t* data, std::size_t size);

} // namespace fuzzing
