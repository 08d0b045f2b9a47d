#pragma once
// 16-bit PCM mono WAV at the synthesiser's sample rate.

#include "Dsp.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundsynth {

// Samples in [-1, 1] (clamped), rounded to the nearest 16-bit step: no dither, so output is exact.
std::vector<std::uint8_t> encodeWav(const Buffer& samples);

// Writes beside the target and renames, so an interrupted build never leaves half a file.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace soundsynth
