/*
 * Lays out WAV files byte by byte in memory and checks what the clip decoder and the clip cache
 * make of them. Little-endian writers produce a format body and sample data, chunk() puts an id
 * and a size in front of a body, and riff() joins the chunks under one header. The decoding tests
 * hand the result to AudioClip::fromWav through decode(), which gives a null clip and an error
 * text on failure. The cache test writes the same kind of bytes to temporary folders and loads
 * them by name.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "support/TestWorld.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::AudioClip;
using Bytes = std::vector<std::uint8_t>;

// A WAV writer of our own, so the decoder is checked against bytes laid out by hand.
void le16(Bytes& b, std::uint32_t v) {
    // Low byte first, as RIFF stores numbers. Bits above the low 16 are dropped, so le32 can pass
    // its halves through here.
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first: 0x00100004 comes out as 04 00 10 00.
void le32(Bytes& b, std::uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
// Copies four characters and no terminator, so an id needs all four: "fmt " keeps its trailing
// space.
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(t[i]));
}

// Filled by position in the tests, so the field order matters: {3, 2, 44100, 32, true} is stereo
// 32-bit float with the extensible header. An empty {} gives 16-bit mono PCM at 8000 Hz.
struct Format {
    std::uint16_t tag = 1; // 1 PCM, 3 float
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    bool extensible = false;
};

Bytes fmtBody(const Format& f) {
    Bytes b;
    // Bytes for one sample of every channel: 2 * 32 / 8 = 8 for stereo float, which at 44100 Hz
    // makes 352800 bytes a second.
    const std::uint32_t frame = f.channels * f.bits / 8u;
    // With the extensible header this field only holds the marker 0xFFFE; the real tag moves into
    // the sub-format GUID below.
    le16(b, f.extensible ? 0xFFFE : f.tag);
    le16(b, f.channels);
    le32(b, f.rate);
    le32(b, f.rate * frame);
    le16(b, frame);
    le16(b, f.bits);
    if (f.extensible) {
        // Counts what follows this field, 2 + 4 + 2 + 14 bytes, and brings the body to 40 bytes
        // instead of 16.
        le16(b, 22);     // extra bytes
        le16(b, f.bits); // valid bits
        le32(b, 3);      // channel mask
        le16(b, f.tag);  // sub-format GUID: the tag, then the fixed tail
        const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
    }
    return b;
}

Bytes chunk(const char* id, const Bytes& body) {
    Bytes b;
    tag(b, id);
    le32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 3-byte
    // body records 3 but takes 8 + 3 + 1 = 12 bytes.
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

Bytes riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    tag(body, "WAVE");
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    tag(b, "RIFF");
    // Covers "WAVE" and the chunks but not the 8 bytes of id and size in front, so a 54-byte file
    // records 46.
    le32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Samples go in as two's complement: -1000 is 0xFC18 and is written as 18 FC.
Bytes pcm16(std::initializer_list<int> samples) {
    Bytes b;
    for (int s : samples)
        le16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    return b;
}

Bytes float32(std::initializer_list<float> samples) {
    Bytes b;
    for (float s : samples) {
        std::uint32_t raw;
        // Takes the bit pattern as it is, NaN included; a numeric cast would turn 0.5f into 0.
        std::memcpy(&raw, &s, 4);
        le32(b, raw);
    }
    return b;
}

std::shared_ptr<const AudioClip> decode(const Bytes& bytes, std::string& error) {
    return AudioClip::fromWav("test", bytes, "sounds/test.wav", error);
}

// 54 bytes with fixed offsets: RIFF size at 4, format body at 20, 'data' at 36, its size at 40,
// samples from 44. The malformed cases patch and cut by these positions, so a change of layout
// here must be carried over to them.
Bytes goodMono() {
    return riff({chunk("fmt ", fmtBody({})), chunk("data", pcm16({0, 1000, -1000, 32767, -32768}))});
}

TEST(AudioClipTest, DecodesPcmAndFloatFiles) {
    std::string error;
    auto mono = decode(goodMono(), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->name, "test");
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 8000);
    EXPECT_EQ(mono->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));
    EXPECT_DOUBLE_EQ(mono->length(), 5.0 / 8000.0);

    // Stereo float in the extensible header, an odd-sized chunk (with its pad byte) before the
    // samples, out-of-range and broken samples, and bytes past the RIFF size that are not ours.
    Format stereoFloat{3, 2, 44100, 32, true};
    Bytes file = riff({chunk("fmt ", fmtBody(stereoFloat)), chunk("LIST", {'a', 'b', 'c'}),
                       chunk("data", float32({0.5f, -0.5f, 1.5f, -1.0f, NAN, 0.0f}))});
    // Added after riff() has written its size, so these bytes lie outside the range the header
    // declares.
    file.insert(file.end(), {'j', 'u', 'n', 'k'});
    auto stereo = decode(file, error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->sampleRate, 44100);
    EXPECT_EQ(stereo->frameCount(), 3u);
    // The values fit a scale of 32767: 0.5 gives 16383.5 and rounds to 16384, 1.5 is held at
    // 32767, -1.0 gives -32767 rather than -32768, and NaN becomes 0.
    EXPECT_EQ(stereo->samples, (std::vector<std::int16_t>{16384, -16384, 32767, -32767, 0, 0}));

    // What we hand SDL_mixer decodes back to the same clip.
    auto again = decode(stereo->toWav(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->samples, stereo->samples);
    EXPECT_EQ(again->sampleRate, 44100);
    EXPECT_EQ(again->channels, 2);
}

TEST(AudioClipTest, MalformedFilesFailNamingTheFile) {
    // Takes the file by value, so each case patches its own copy and the good bytes stay intact.
    auto patched32 = [](Bytes b, std::size_t at, std::uint32_t v) {
        Bytes le;
        le32(le, v);
        std::copy(le.begin(), le.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const Bytes good = goodMono();
    Bytes notRiff = good;
    notRiff[3] = 'X';
    Bytes shortFmt = fmtBody({});
    // Cut before chunk() wraps it, so the recorded size is an honest 14 and the decoder has to
    // reject the length itself, not a truncated chunk.
    shortFmt.resize(14);
    const Bytes data = pcm16({1, 2, 3, 4});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"not RIFF", notRiff, "not a RIFF WAVE"},
        {"cut short", Bytes(good.begin(), good.end() - 3), "truncated"},
        {"RIFF size past the end", patched32(good, 4, 1000), "truncated"},
        {"data size past the end", patched32(good, 40, 1000), "'data' at byte 36 gives 1000 bytes"},
        {"no data", riff({chunk("fmt ", fmtBody({}))}), "no 'data'"},
        {"no format", riff({chunk("data", data)}), "no 'fmt '"},
        {"short format", riff({chunk("fmt ", shortFmt), chunk("data", data)}), "at least 16"},
        {"24-bit", riff({chunk("fmt ", fmtBody({1, 1, 8000, 24})), chunk("data", {1, 2, 3})}), "unsupported"},
        {"8-bit float", riff({chunk("fmt ", fmtBody({3, 1, 8000, 8})), chunk("data", data)}), "unsupported"},
        {"three channels", riff({chunk("fmt ", fmtBody({1, 3, 8000, 16})), chunk("data", pcm16({1, 2, 3}))}),
         "3 channels"},
        {"zero rate", riff({chunk("fmt ", fmtBody({1, 1, 0, 16})), chunk("data", data)}), "sample rate 0"},
        {"block align", patched32(riff({chunk("fmt ", fmtBody({})), chunk("data", data)}), 32, 0x00100004),
         "block align 4"},
        {"half a frame", riff({chunk("fmt ", fmtBody({1, 2, 8000, 16})), chunk("data", pcm16({1, 2, 3}))}),
         "not a whole number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decode(c.bytes, error)) << c.what;
        // rfind from position 0 matches only at the start, so the message has to begin with the
        // path.
        EXPECT_EQ(error.rfind("sounds/test.wav: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipTest, EveryShorterPrefixOfAGoodFileFails) {
    const Bytes file = riff({chunk("fmt ", fmtBody({3, 2, 22050, 32, true})), chunk("LIST", {'x'}),
                             chunk("data", float32({0.1f, 0.2f, 0.3f, 0.4f}))});
    std::string error;
    ASSERT_TRUE(decode(file, error)) << error;
    // The whole file is 94 bytes and has just decoded, so a failure below comes from the cut
    // alone.
    for (std::size_t n = 0; n < file.size(); ++n) {
        Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(decode(prefix, error)) << n;
        // Also with a RIFF size that fits the cut, so the cut lands inside a chunk.
        if (n >= 12) {
            Bytes le;
            // At n = 60 or 70 the cut falls between chunks and every chunk present is complete;
            // such a file must still fail, because it has no 'data'.
            le32(le, static_cast<std::uint32_t>(n - 8));
            std::copy(le.begin(), le.end(), prefix.begin() + 4);
            EXPECT_FALSE(decode(prefix, error)) << n;
            EXPECT_FALSE(error.empty()) << n;
        }
    }
}

TEST(AudioClipTest, CacheLoadsOnceAndReportsTheFile) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "sounds" / "ui");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a load reads it.
    auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(content.path() / "sounds" / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const Bytes good = goodMono();
    write("beep", good);
    write("ui/click", good);
    // 30 bytes end in the middle of the format body, which starts at 20 and needs 16.
    write("broken", Bytes(good.begin(), good.begin() + 30));

    // A second folder, searched after the first: where the build puts the synthesised sounds.
    testing_support::TempDir generated;
    std::ofstream(generated.path() / "siren.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    const std::vector<std::filesystem::path> dirs{content.path() / "sounds", generated.path()};

    platform::AudioClips clips;
    std::string error;
    EXPECT_TRUE(clips.load(dirs, "siren", error)) << error;
    auto beep = clips.load(dirs, "beep", error);
    ASSERT_TRUE(beep) << error;
    EXPECT_EQ(beep->name, "beep");
    // Compares the shared pointers, not the samples, so a second decode with equal contents would
    // fail.
    EXPECT_EQ(clips.load(dirs, "beep", error), beep); // decoded once
    EXPECT_TRUE(clips.load(dirs, "ui/click", error)) << error;

    const std::string sounds = (content.path() / "sounds").string();
    EXPECT_FALSE(clips.load(dirs, "broken", error));
    EXPECT_NE(error.find(sounds + "/broken.wav: truncated"), std::string::npos) << error;
    EXPECT_FALSE(clips.load(dirs, "missing", error));
    // A name found in no folder is reported with its path in the first one.
    EXPECT_NE(error.find(sounds + "/missing.wav"), std::string::npos) << error;
    // Names that are empty, absolute or climb with ".." are refused, even when the ".." comes
    // after a valid folder; plain subfolders such as "ui/click" are allowed.
    for (const char* bad : {"", "../beep", "/etc/beep", "ui/../../beep"}) {
        EXPECT_FALSE(clips.load(dirs, bad, error)) << bad;
        EXPECT_NE(error.find("bad sound name"), std::string::npos) << bad;
    }
}

} // namespace
