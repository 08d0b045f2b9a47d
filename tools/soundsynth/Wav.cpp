/*
 * Turns rendered samples into the bytes of a WAV file and puts bytes on disk. The encoder builds
 * header and data in memory through small helpers that append to one vector, so field order is
 * simply call order. Saving is separate and reports failure through its return value and error
 * text.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace soundsynth {

namespace {

// Shifting out the low byte first gives the little-endian order RIFF needs on any host.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The array size admits only four-character literals; their terminating zero is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<std::uint8_t> encodeWav(const Buffer& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less 8, plus data, so one sample gives
    // 38.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);         // fmt chunk size
    put16(out, 1);          // PCM
    put16(out, 1);          // mono
    put32(out, sampleRate); // frames per second
    put32(out, sampleRate * 2);
    put16(out, 2);  // bytes per frame
    put16(out, 16); // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (double v : samples) {
        // Scaling by 32767 keeps both ends within 16 bits: -1.0 becomes -32767, and 0.5 becomes
        // 16384.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::filesystem::path temp = path;
    temp += ".part";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace soundsynth
