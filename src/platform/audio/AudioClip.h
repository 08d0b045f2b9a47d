#pragma once
// A sound decoded into memory from a WAV file: 16-bit samples, mono or stereo, at the file's rate.
// Clips are shared and never change once decoded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;                  // as the game names it: content/sounds/<name>.wav
    int sampleRate = 0;                // frames per second
    int channels = 0;                  // 1 mono, 2 stereo (interleaved left, right)
    std::vector<std::int16_t> samples; // interleaved, channels per frame

    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }

    // Decodes a RIFF WAVE file: 16-bit PCM or 32-bit float (also in the extensible header), mono or
    // stereo, any rate. Every size in the file is checked against the bytes there are; a bad file
    // gives nullptr and an error that starts with `file`.
    static std::shared_ptr<const AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes,
                                                    std::string_view file, std::string& error);
    // The clip as a 16-bit PCM WAV file (what SDL_mixer loads).
    std::vector<std::uint8_t> toWav() const;
};

} // namespace platform
