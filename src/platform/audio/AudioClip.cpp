/*
 * Converts sounds between WAV bytes and AudioClip, in both directions. Decoding walks the RIFF
 * chunks once, noting only where the format and the samples lie, so the two may come in either
 * order. The format is judged after the walk, and only then are samples copied, as 16-bit values
 * whatever the source held. Encoding writes the plainest header the decoder accepts, followed by
 * the samples. Both directions go through the small byte helpers, so the result does not depend on
 * the byte order of the machine.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace platform {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Besides refusing absurd rates, this bound keeps the byte rate arithmetic in 32 bits: 384000 Hz
// times the largest frame of 8 bytes is 3072000.
constexpr std::uint32_t kMaxSampleRate = 384000;

// Builds the value byte by byte, lowest first, so p needs no alignment. The bytes 0x44 0xAC give
// 0xAC44, which is 44100. The caller must have checked that the bytes exist.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, case and spaces included, so the format tag must be written "fmt "
// with its trailing space. At least four bytes must be readable at p.
bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, and put16 writes its low byte first, so the four bytes come out in the
// order u32 reads them.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Reads a "fmt " chunk body; false and an error when it is too short for what it declares.
bool readFormat(const std::uint8_t* body, std::uint32_t size, Format& f, std::string& error) {
    // The caller has already checked that size bytes are present, so comparing the offsets below
    // with size is enough to stay inside the file.
    if (size < 16) {
        error = fmt::format("the 'fmt ' chunk has {} bytes, at least 16 are needed", size);
        return false;
    }
    f.tag = u16(body);
    f.channels = u16(body + 2);
    f.sampleRate = u32(body + 4);
    f.byteRate = u32(body + 8);
    f.blockAlign = u16(body + 12);
    f.bits = u16(body + 14);
    if (f.tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are the tag.
        if (size < 40) {
            error = fmt::format("the extensible 'fmt ' chunk has {} bytes, 40 are needed", size);
            return false;
        }
        // From here on the tag is the sub-format, so the checks in fromWav treat an extensible
        // file like a plain one. The bit count stays the one read at offset 14.
        f.tag = u16(body + 24);
    }
    return true;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes,
                                                    std::string_view file, std::string& error) {
    // Puts the file name in front of each reason and yields the null result, so a failing check
    // can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: {}", file, why);
        return nullptr;
    };
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    // The size test must come first: it keeps the tag comparisons from reading past a short or
    // empty buffer.
    if (size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE"))
        return fail("not a RIFF WAVE file");
    const std::uint32_t riffSize = u32(data + 4);
    // The RIFF size counts the "WAVE" tag, so 4 is the least it can be. This also guarantees that
    // end is at least 12, where the chunk walk starts, so end - pos cannot wrap below.
    if (riffSize < 4)
        return fail(fmt::format("the RIFF header gives a size of {} bytes", riffSize));
    // The sum is made in 64 bits because a size close to the 32-bit limit would otherwise wrap to
    // a small number and pass.
    if (static_cast<std::uint64_t>(riffSize) + 8 > size)
        return fail(
            fmt::format("truncated: the RIFF header gives {} bytes, the file has {}", riffSize + 8ull, size));
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize); // bytes past this are not ours

    Format format;
    bool haveFormat = false;
    const std::uint8_t* samples = nullptr;
    std::uint32_t sampleBytes = 0;
    std::size_t pos = 12;
    while (pos < end) {
        // Compares what is left instead of adding to pos. The loop condition keeps pos below end,
        // so the unsigned subtraction cannot wrap.
        if (end - pos < 8)
            return fail(fmt::format("truncated chunk header at byte {}", pos));
        const std::uint8_t* header = data + pos;
        const std::uint32_t chunkSize = u32(header + 4);
        const std::size_t body = pos + 8;
        // A chunk may fill the rest of the file exactly but not exceed it. This check is what lets
        // readFormat and the sample loop read the body without looking at the file size again.
        if (chunkSize > end - body)
            return fail(fmt::format("chunk '{}' at byte {} gives {} bytes, only {} are left",
                                    std::string(reinterpret_cast<const char*>(header), 4), pos, chunkSize,
                                    end - body));
        // The first chunk of each kind counts; later duplicates and unknown chunks are stepped
        // over.
        if (tagIs(header, "fmt ") && !haveFormat) {
            std::string why;
            if (!readFormat(data + body, chunkSize, format, why))
                return fail(why);
            haveFormat = true;
        } else if (tagIs(header, "data") && !samples) {
            // Only the place is kept, since the format may not be known yet. The pointer is set
            // even for a chunk of 0 bytes, so an empty sound decodes to a clip without samples
            // instead of failing as having no data.
            samples = data + body;
            sampleBytes = chunkSize;
        }
        // Chunks are padded to an even size; a missing pad at the very end is common and harmless.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat)
        return fail("no 'fmt ' chunk");
    if (!samples)
        return fail("no 'data' chunk");

    const bool pcm16 = format.tag == kFormatPcm && format.bits == 16;
    const bool float32 = format.tag == kFormatFloat && format.bits == 32;
    if (!pcm16 && !float32)
        return fail(fmt::format("unsupported sample format {} with {} bits (16-bit PCM or 32-bit float only)",
                                format.tag, format.bits));
    if (format.channels != 1 && format.channels != 2)
        return fail(fmt::format("{} channels (mono or stereo only)", format.channels));
    if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate)
        return fail(fmt::format("sample rate {} Hz", format.sampleRate));
    // One sample for each channel: 4 bytes for 16-bit stereo, 8 for float stereo. The checks above
    // leave only nonzero values, so the remainder taken below never divides by zero.
    const std::uint32_t frameBytes = format.channels * (format.bits / 8u);
    if (format.blockAlign != frameBytes)
        return fail(fmt::format("block align {} for {} channels of {} bits", format.blockAlign,
                                format.channels, format.bits));
    if (format.byteRate != format.sampleRate * frameBytes)
        return fail(fmt::format("byte rate {} for {} Hz of {}-byte frames", format.byteRate,
                                format.sampleRate, frameBytes));
    if (sampleBytes % frameBytes != 0)
        return fail(fmt::format("the 'data' chunk has {} bytes, not a whole number of {}-byte frames",
                                sampleBytes, frameBytes));

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = static_cast<int>(format.sampleRate);
    clip->channels = format.channels;
    // Counts single samples, not frames: 4000 bytes of 16-bit stereo are 2000 samples, or 1000
    // frames.
    const std::size_t count = sampleBytes / (format.bits / 8u);
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (pcm16) {
            // The cast gives the bits their sign back: 0xFFFF becomes -1.
            clip->samples[i] = static_cast<std::int16_t>(u16(samples + 2 * i));
        } else {
            // The bits are assembled as an integer and copied into the float, because the sample
            // may lie at an address a float cannot be read from directly.
            const std::uint32_t raw = u32(samples + 4 * i);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            if (!std::isfinite(v))
                v = 0.0f; // a broken sample must not become a full-scale click
            // Clamping before the conversion keeps the result within 16 bits: 1.0 gives 32767, 0.5
            // gives 16384, and anything below -1.0 gives -32767.
            clip->samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    // Clears what an earlier call may have left in the caller's string, so after a success it is
    // empty.
    error.clear();
    return clip;
}

std::vector<std::uint8_t> AudioClip::toWav() const {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<std::uint16_t>(channels * 2);
    std::vector<std::uint8_t> out;
    // 44 is the whole header: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk
    // header.
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes, hence 44 - 8 = 36 plus the samples. With 200 bytes
    // of samples it is 236, in a file of 244. Two-byte samples keep the data chunk even, so no pad
    // byte is needed.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // This must agree with the rate and frame size around it, or fromWav would refuse the result:
    // 44100 Hz stereo gives 44100 * 4 = 176400.
    put32(out, static_cast<std::uint32_t>(sampleRate) * frameBytes);
    put16(out, frameBytes);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace platform
