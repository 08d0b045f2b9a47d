#pragma once
// A small PNG writer for screenshots: 8-bit RGB, no filtering, deflate in stored (uncompressed)
// blocks. A 1280×720 shot is 2.7 MB that way; fine for the few a test run takes, and it needs no
// compression library.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// rgb: width × height × 3 bytes, rows top to bottom. Empty for a size that does not match.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// False, with `error` saying why, when the pixels or the file are wrong.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error);

} // namespace host
