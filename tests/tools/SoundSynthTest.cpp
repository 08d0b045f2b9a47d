// The synthesised sounds: every file the game asks for is a well-formed WAV at a sane level and
// length, loops join without a click, one-shots start and end in silence, the tool writes the
// same bytes every run, and each sound has the character its name promises, judged by numbers
// (pitch track, envelope, spectrum) since a test cannot listen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Wav {
    std::string error; // empty when the file parsed
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<double> samples; // [-1, 1)
    // Counts at kRate, not at the rate in the header; that the two agree is checked by the first
    // test.
    double seconds() const { return double(samples.size()) / kRate; }
};

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number from its highest byte down: 44 AC (hex) gives 0xAC44, which is
// 44100. The caller makes sure that `at + bytes` lies inside the buffer.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + std::size_t(i)];
    }
    return v;
}

// Walks the RIFF chunks rather than trusting a fixed header layout.
Wav readWav(const fs::path& path) {
    Wav w;
    const std::vector<std::uint8_t> b = readBytes(path);
    auto tag = [&](std::size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    // The size test comes first, so that the two tags are read only from a file long enough to
    // hold them.
    if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        w.error = "not RIFF/WAVE";
        return w;
    }
    // The stored size leaves out the 8 bytes of tag and size before it: a file of 44 bytes must
    // say 36.
    if (le(b, 4, 4) + 8 != b.size()) {
        w.error = "RIFF size does not match the file";
        return w;
    }
    bool haveFormat = false, haveData = false;
    // The condition guarantees a full 8-byte chunk header, so the tag and the size can be read
    // without a further check.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = tag(at);
        const std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        // Sixteen bytes cover the last field read here, at offset 14. A shorter chunk is passed
        // over and ends as a missing fmt error.
        if (id == "fmt " && size >= 16) {
            w.format = int(le(b, body, 2));
            w.channels = int(le(b, body + 2, 2));
            w.rate = int(le(b, body + 4, 4));
            w.bits = int(le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                // The cast restores the sign: FF FF becomes -1, and 00 80 becomes -32768, which is
                // exactly -1.0. Samples are taken as 16-bit whatever `bits` says, so the tests
                // check that field on its own.
                w.samples.push_back(std::int16_t(le(b, i, 2)) / 32768.0);
            }
            haveData = true;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte, so the
        // next chunk lies 6 further on.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        w.error = "missing fmt or data chunk";
    }
    return w;
}

enum class Kind {
    OneShot, // fades in from and out to silence
    Loop,    // a steady texture: no click and no change of level at the join
    Music,   // loops too, but its level may well change from the last bar to the downbeat
};

// One row per sound: the file name without ".wav", the allowed length with both ends included, and
// the kind that decides which checks on its ends apply.
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    Kind kind;
};

const std::vector<Expected>& expectedSounds() {
    static const std::vector<Expected> sounds = {
        {"bombaPadaet", 2.2, 2.8, Kind::OneShot},
        {"bulletShoot", 0.3, 0.8, Kind::OneShot},
        {"bulletShoot2", 0.3, 1.0, Kind::OneShot},
        {"electro1", 0.8, 1.3, Kind::OneShot},
        {"isrebPolet", 2.5, 3.5, Kind::OneShot},
        {"istrFwd", 1.5, 2.5, Kind::Loop},
        {"megaVzriv", 3.5, 4.5, Kind::OneShot},
        {"planePike", 1.5, 2.5, Kind::Loop},
        {"playerAirplaneForward", 1.5, 2.5, Kind::Loop},
        {"playerAirplaneStart", 2.5, 3.5, Kind::OneShot},
        {"propellerIntroAnim1", 1.5, 2.5, Kind::Loop},
        {"puskRaketi", 1.6, 2.5, Kind::OneShot},
        {"shlagbaumDestroy", 0.6, 1.0, Kind::OneShot},
        {"sirenaAirport", 3.5, 4.5, Kind::Loop},
        {"tankMotor", 1.5, 2.5, Kind::Loop},
        {"tankShoot", 1.2, 1.8, Kind::OneShot},
        {"tankTurretMove", 1.2, 1.8, Kind::Loop},
        {"teploZashita", 1.2, 1.8, Kind::OneShot},
        {"vzrivBig1", 2.0, 3.0, Kind::OneShot},
        {"vzrivSmall1", 0.8, 1.3, Kind::OneShot},
        {"vzrivStarogoDoma", 2.5, 3.5, Kind::OneShot},
        {"zatvor", 0.05, 0.2, Kind::OneShot},
        {"musicMenu", 16.0, 24.0, Kind::Music},
        {"musicBattle", 16.0, 24.0, Kind::Music},
        {"musicCompleted", 16.0, 24.0, Kind::Music},
        {"musicFailed", 16.0, 24.0, Kind::Music},
    };
    return sounds;
}

// A fresh directory under the system temp dir, removed again at the end of the test.
class TempDir {
public:
    explicit TempDir(const std::string& label) {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, the counter the folders
        // within one process.
        path_ = fs::temp_directory_path() / ("skyturn-soundsynth-" + label + "-" +
                                             std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier process with the same id may have left, so that the folder really
        // starts empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error-code form is used because an exception leaving a destructor would end the
        // whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

#ifdef SKYTURN_SOUNDSYNTH
// Runs the tool through the shell and returns its exit code, or -1 when the shell did not exit
// normally. Without names the tool is left to render its full set. The quotes keep a path with
// spaces in one piece.
int runTool(const fs::path& outDir, const std::vector<std::string>& names = {}) {
    std::string command = std::string("'") + SKYTURN_SOUNDSYNTH + "' '" + outDir.string() + "'";
    for (const std::string& n : names) {
        command += " '" + n + "'";
    }
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// The sounds the build wrote; without the build's folder, the tool renders them afresh.
std::optional<fs::path> soundsDir() {
#if defined(SKYTURN_GENERATED_SOUNDS_DIR)
    return fs::path(SKYTURN_GENERATED_SOUNDS_DIR);
#elif defined(SKYTURN_SOUNDSYNTH)
    // Both statics are set up once per process, so the tool renders a single time for all tests,
    // and the folder lasts until the process exits. `dir` has to come first, as `rendered` writes
    // into it.
    static TempDir dir("render");
    static const bool rendered = runTool(dir.path()) == 0;
    return rendered ? std::optional<fs::path>(dir.path()) : std::nullopt;
#else
    return std::nullopt;
#endif
}

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test itself. It also declares the folder under the name given.
#define REQUIRE_SOUNDS(dir)                                                                                  \
    const std::optional<fs::path> dir = soundsDir();                                                         \
    if (!dir) {                                                                                              \
        GTEST_SKIP() << "built without SKYTURN_GENERATED_SOUNDS_DIR or SKYTURN_SOUNDSYNTH";                  \
    }

Wav load(const fs::path& dir, const std::string& name) {
    return readWav(dir / (name + ".wav"));
}

// ---- measuring ---------------------------------------------------------------------------------

int at(double seconds) {
    return int(std::lround(seconds * kRate));
}

// Sum of squares from `from` to `to` seconds, and the samples it covered.
double energy(const std::vector<double>& x, double from, double to, int* count = nullptr) {
    // The range is cut to the sound, so a window may reach past either end; `count` then tells how
    // many samples were really there.
    const int a = std::max(0, at(from)), b = std::min(int(x.size()), at(to));
    double sum = 0.0;
    for (int i = a; i < b; ++i) {
        sum += x[std::size_t(i)] * x[std::size_t(i)];
    }
    // A window wholly past the end makes b - a negative; it counts as 0, and rms then returns 0
    // instead of dividing by it.
    if (count != nullptr) {
        *count = std::max(b - a, 0);
    }
    return sum;
}

double rms(const std::vector<double>& x, double from, double to) {
    int count = 0;
    const double sum = energy(x, from, to, &count);
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

double db(double v) {
    // The floor turns silence into -180 dB instead of minus infinity, which would spoil later
    // differences. Half of full scale is about -6 dB.
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Magnitude spectrum of a Hann-windowed 4096-sample frame centred at `centre` seconds.
std::vector<double> spectrum(const std::vector<double>& x, double centre) {
    // The FFT below needs a power of two, and binHz and peakHz rely on this same 4096. A frame
    // lasts about 93 ms and its bins lie about 10.8 Hz apart.
    const std::size_t n = 4096;
    std::vector<std::complex<double>> a(n);
    const int start = at(centre) - int(n / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const int k = start + int(i);
        // Places before the start or after the end count as silence, so a frame centred at 0 s is
        // half empty.
        const double v = k >= 0 && k < int(x.size()) ? x[std::size_t(k)] : 0.0;
        // The window fades the frame out at both edges; a hard cut there would smear each partial
        // over the whole spectrum.
        a[i] = v * (0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / n));
    }
    // First puts the samples into bit-reversed order. `j` is `i` with its 12 bits mirrored,
    // stepped by a carry that runs from the top bit down: i = 1, 2, 3 gives j = 2048, 1024, 3072.
    // Swapping only when i < j moves each pair once; swapping both times would undo it.
    for (std::size_t i = 1, j = 0; i < n; ++i) { // iterative radix-2 FFT
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Joins transforms of half the length into longer ones, from pairs up to all 4096 in 12
    // passes. `w` turns by `step` for each j, and the results overwrite their inputs, so `u` and
    // `v` must be taken before either is written.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
    // The input is real, so the upper half would only mirror the lower one.
    std::vector<double> mag(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) {
        mag[i] = std::abs(a[i]);
    }
    return mag;
}

double binHz(std::size_t bin) {
    return double(bin) * kRate / 4096.0;
}

// Frequency of the strongest partial between minHz and maxHz, refined between bins.
double peakHz(const std::vector<double>& x, double centre, double minHz, double maxHz) {
    const std::vector<double> m = spectrum(x, centre);
    std::size_t best = 1;
    // Leaves out the first and the last bin, so that both neighbours read below exist.
    for (std::size_t i = 1; i + 1 < m.size(); ++i) {
        if (binHz(i) >= minHz && binHz(i) <= maxHz && m[i] > m[best]) {
            best = i;
        }
    }
    const double l = m[best - 1], c = m[best], r = m[best + 1];
    // Lays a parabola through the peak and its neighbours and takes its top. With l = 1, c = 4, r
    // = 3 the shift is 0.5 * -2 / -4 = 0.25 bin, about 2.7 Hz up. Three equal values would divide
    // by zero, so they give no shift.
    const double shift = (l - 2 * c + r) != 0.0 ? 0.5 * (l - r) / (l - 2 * c + r) : 0.0;
    return binHz(best) + shift * kRate / 4096.0;
}

// Power-weighted mean frequency from `from` to `to` seconds.
double centroidHz(const std::vector<double>& x, double from, double to) {
    double num = 0.0, den = 0.0;
    // Frames overlap, being 93 ms long and 50 ms apart. All add into one sum, so loud moments
    // weigh more than quiet ones.
    for (double c = from; c < to; c += 0.05) {
        const std::vector<double> m = spectrum(x, c);
        // Bin 0 is skipped, as a constant offset has no pitch. Weights are squared magnitudes: 100
        // Hz at 1 and 300 Hz at 2 give (100 + 4 * 300) / 5 = 260 Hz.
        for (std::size_t i = 1; i < m.size(); ++i) {
            num += binHz(i) * m[i] * m[i];
            den += m[i] * m[i];
        }
    }
    return den > 0.0 ? num / den : 0.0;
}

// Short-term level in dB, one value per `frame` seconds.
std::vector<double> envelopeDb(const std::vector<double>& x, double frame) {
    std::vector<double> e;
    // The 1e-9 keeps the last full frame when the summed `t` has drifted slightly upwards. A
    // remainder shorter than a frame is dropped.
    for (double t = 0.0; t + frame <= double(x.size()) / kRate + 1e-9; t += frame) {
        e.push_back(db(rms(x, t, t + frame)));
    }
    return e;
}

// Seconds from the start until the level has dropped `dropDb` below its loudest frame for good.
double ringTime(const std::vector<double>& x, double dropDb) {
    const std::vector<double> e = envelopeDb(x, 0.02);
    // The sound must last at least one frame, as an empty envelope has no maximum to read.
    const double top = *std::max_element(e.begin(), e.end());
    std::size_t last = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        // Keeps the last frame above the limit, so a dip in the middle does not end the ring. If
        // that is frame 49, the result is 50 * 0.02 = 1.0 s.
        if (e[i] > top - dropDb) {
            last = i;
        }
    }
    return 0.02 * double(last + 1);
}

// Separate bursts: the level climbs within 8 dB of the loudest after falling 18 dB below it.
int countBursts(const std::vector<double>& x) {
    const std::vector<double> e = envelopeDb(x, 0.002);
    const double top = *std::max_element(e.begin(), e.end());
    int bursts = 0;
    // Starts as quiet, so a sound that opens with a hit has that hit counted.
    bool quiet = true;
    for (double v : e) {
        // The two limits keep a wavering level from counting twice. With the loudest frame at -3
        // dB, a burst counts above -11 dB, and the next one only after a fall below -21 dB.
        if (quiet && v > top - 8.0) {
            ++bursts;
            quiet = false;
        } else if (v < top - 18.0) {
            quiet = true;
        }
    }
    return bursts;
}

// ---- the files ---------------------------------------------------------------------------------

TEST(SoundSynthTest, EverySoundIsAWellFormedWavAtItsLevelAndLength) {
    REQUIRE_SOUNDS(dir);
    for (const Expected& s : expectedSounds()) {
        SCOPED_TRACE(s.name);
        const Wav w = load(*dir, s.name);
        // Stops the test at a file that did not parse, since the checks below would only measure
        // missing samples.
        ASSERT_EQ(w.error, "");
        EXPECT_EQ(w.format, 1); // PCM
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, kRate);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.seconds(), s.minSeconds);
        EXPECT_LE(w.seconds(), s.maxSeconds);
        double peak = 0.0, sum = 0.0;
        for (double v : w.samples) {
            peak = std::max(peak, std::abs(v));
            sum += v;
        }
        // The peak must lie between about 0.71 and 0.94 of full scale: loud enough, yet with
        // headroom before clipping.
        EXPECT_GE(db(peak), -3.0);
        EXPECT_LE(db(peak), -0.5);
        // The mean of all samples should be near zero; an offset wastes headroom and can click
        // where the sound starts or stops.
        EXPECT_LT(std::abs(sum / double(w.samples.size())), 0.002) << "DC offset";
    }
}

TEST(SoundSynthTest, LoopsJoinWithoutAClickAndOneShotsStartAndEndSilent) {
    REQUIRE_SOUNDS(dir);
    for (const Expected& s : expectedSounds()) {
        SCOPED_TRACE(s.name);
        const Wav w = load(*dir, s.name);
        // Guards the reads of the first and last sample and the percentile index below, none of
        // which work on an empty sound.
        ASSERT_GT(w.samples.size(), 1000u);
        const std::vector<double>& x = w.samples;
        if (s.kind == Kind::OneShot) {
            // 0.002 of full scale is about 65 steps of a 16-bit sample, or -54 dB.
            EXPECT_LT(std::abs(x.front()), 0.002);
            EXPECT_LT(std::abs(x.back()), 0.002);
            continue;
        }
        // The step from the last sample back to the first must look like any other step inside.
        std::vector<double> steps;
        for (std::size_t i = 1; i < x.size(); ++i) {
            steps.push_back(std::abs(x[i] - x[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        // Takes the step that 99 in 100 do not exceed, so a few sharp jumps inside cannot excuse a
        // click at the join. The floor of 0.01 keeps a very smooth loop from failing over a tiny
        // step.
        const double typical = std::max(steps[steps.size() * 99 / 100], 0.01);
        EXPECT_LE(std::abs(x.front() - x.back()), typical);
        if (s.kind == Kind::Loop) {
            const double end = w.seconds();
            // Compares the last 50 ms with the first 50 ms; 6 dB allows a factor of about two.
            // Music is left out because of its downbeat.
            EXPECT_NEAR(db(rms(x, end - 0.05, end)), db(rms(x, 0.0, 0.05)), 6.0) << "level steps at the join";
        }
    }
}

#ifdef SKYTURN_SOUNDSYNTH
TEST(SoundSynthTest, ToolWritesTheSameBytesEveryRunAndOnlyWhatIsAskedFor) {
    TempDir first("a"), second("b"), some("c");
    ASSERT_EQ(runTool(first.path()), 0);
    ASSERT_EQ(runTool(second.path()), 0);
    for (const Expected& s : expectedSounds()) {
        SCOPED_TRACE(s.name);
        const std::vector<std::uint8_t> a = readBytes(first.path() / (std::string(s.name) + ".wav"));
        // A file that cannot be read comes back empty, and two missing files would compare as
        // equal below.
        EXPECT_FALSE(a.empty());
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing the bytes of both
        // files.
        EXPECT_TRUE(a == readBytes(second.path() / (std::string(s.name) + ".wav")));
    }
    // Rendering a few alone gives the same bytes as rendering all: no state leaks between sounds.
    ASSERT_EQ(runTool(some.path(), {"zatvor", "musicBattle"}), 0);
    std::vector<std::string> written;
    for (const fs::directory_entry& e : fs::directory_iterator(some.path())) {
        written.push_back(e.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"musicBattle.wav", "zatvor.wav"}));
    for (const char* name : {"zatvor.wav", "musicBattle.wav"}) {
        EXPECT_TRUE(readBytes(some.path() / name) == readBytes(first.path() / name)) << name;
    }
}

TEST(SoundSynthTest, ToolRejectsAnUnknownNameAndWritesNothing) {
    TempDir out("bad");
    // The valid name stands first on purpose: a tool that rendered while still checking its
    // arguments would leave zatvor.wav behind.
    EXPECT_NE(runTool(out.path(), {"zatvor", "noSuchSound"}), 0);
    EXPECT_TRUE(fs::is_empty(out.path()));
}
#endif

// ---- what they sound like ----------------------------------------------------------------------

TEST(SoundSynthTest, PitchMovesTheWayEachNameSays) {
    REQUIRE_SOUNDS(dir);
    {
        SCOPED_TRACE("bombaPadaet: the whistle falls all the way down");
        const std::vector<double> x = load(*dir, "bombaPadaet").samples;
        // Higher than any pitch measured, so the first reading passes and only sets the start.
        double previous = 1e9;
        for (double t = 0.3; t < 2.4; t += 0.3) {
            const double hz = peakHz(x, t, 200.0, 4000.0);
            EXPECT_LT(hz, previous) << "at " << t << " s";
            previous = hz;
        }
        // Falling at each reading could still mean falling by a hair; this asks for a real drop,
        // for instance from 1600 Hz to below 1000 Hz.
        EXPECT_GT(peakHz(x, 0.4, 200.0, 4000.0), 1.6 * peakHz(x, 2.3, 200.0, 4000.0));
    }
    {
        SCOPED_TRACE("sirenaAirport: one slow rise and fall per loop");
        const std::vector<double> x = load(*dir, "sirenaAirport").samples;
        std::vector<double> hz;
        for (double t = 0.25; t < 4.0; t += 0.25) {
            hz.push_back(peakHz(x, t, 100.0, 1000.0));
        }
        const auto top = std::max_element(hz.begin(), hz.end());
        // The first reading is taken at 0.25 s, hence the + 1: a top at index 7 lies at 2.0 s.
        const double topTime = 0.25 * double(top - hz.begin() + 1);
        EXPECT_GT(topTime, 1.2);
        EXPECT_LT(topTime, 2.8);
        EXPECT_GT(*top, 1.8 * hz.front());
        EXPECT_GT(*top, 1.8 * hz.back());
        // Both ranges include the top itself, so the rise and the fall meet there without a gap.
        // Equal neighbours are accepted.
        EXPECT_TRUE(std::is_sorted(hz.begin(), top + 1)) << "rises steadily";
        EXPECT_TRUE(std::is_sorted(top, hz.end(), std::greater<>())) << "falls steadily";
    }
    {
        SCOPED_TRACE("planePike: the whine keeps climbing through the loop");
        const std::vector<double> x = load(*dir, "planePike").samples;
        int rising = 0, falling = 0;
        for (double t = 0.1; t + 0.1 < 1.9; t += 0.1) {
            const double ratio = peakHz(x, t + 0.1, 300.0, 3000.0) / peakHz(x, t, 300.0, 3000.0);
            // Only moderate changes count. From 1000 Hz, 1010 is rising, 1003 is too close to
            // call, and 1300 is a jump to another partial rather than a glide, so it counts for
            // neither side.
            if (ratio > 1.005 && ratio < 1.2) {
                ++rising;
            } else if (ratio < 0.995 && ratio > 0.8) {
                ++falling;
            }
        }
        EXPECT_GE(rising, 10);
        EXPECT_LE(falling, 1);
    }
}

TEST(SoundSynthTest, FlyPastSwellsThenFadesAndDropsInPitch) {
    REQUIRE_SOUNDS(dir);
    const std::vector<double> x = load(*dir, "isrebPolet").samples;
    const std::vector<double> e = envelopeDb(x, 0.1);
    const auto loudest = std::max_element(e.begin(), e.end());
    // The time at which the loudest 100 ms frame begins.
    const double loudestTime = 0.1 * double(loudest - e.begin());
    EXPECT_GT(loudestTime, 0.9);
    EXPECT_LT(loudestTime, 2.3);
    // Frame 2 and the third from the end are compared, not the outermost ones, where the fade from
    // and to silence would pass the check by itself.
    EXPECT_LT(e[2], *loudest - 10.0) << "starts far away";
    EXPECT_LT(e[e.size() - 3], *loudest - 4.0) << "ends going away";
    // One window lies before the loudest stretch and one after it; the mean frequency has to more
    // than halve between them.
    EXPECT_GT(centroidHz(x, 0.5, 1.1), 2.0 * centroidHz(x, 1.9, 2.7))
        << "doppler: higher coming, lower going";
}

TEST(SoundSynthTest, BlastsAreLowAndDecayAndBiggerOnesRingLonger) {
    REQUIRE_SOUNDS(dir);
    struct Case {
        const char* name;
        double maxCentroidHz; // over the whole sound
    };
    for (const Case& c : {Case{"vzrivSmall1", 1300.0}, Case{"vzrivBig1", 1000.0}, Case{"megaVzriv", 800.0},
                          Case{"tankShoot", 1200.0}}) {
        SCOPED_TRACE(c.name);
        const Wav w = load(*dir, c.name);
        const double len = w.seconds();
        // The limits fall as the blasts grow, from 1300 Hz for the small one to 800 Hz for the
        // largest.
        EXPECT_LT(centroidHz(w.samples, 0.0, len), c.maxCentroidHz);
        // The last quarter must lie at least 8 dB below the first half, which a steady noise would
        // not.
        EXPECT_LT(db(rms(w.samples, 0.75 * len, len)), db(rms(w.samples, 0.0, 0.5 * len)) - 8.0);
        // It opens with a hit: the first 50 ms are far above the silence before them.
        EXPECT_GT(db(rms(w.samples, 0.0, 0.05)), db(rms(w.samples, 0.0, len)) - 12.0);
    }
    // Bigger is longer and deeper.
    const Wav small = load(*dir, "vzrivSmall1"), big = load(*dir, "vzrivBig1"),
              mega = load(*dir, "megaVzriv");
    // Ring time is measured against each sound's own loudest frame, so how loud a file is does not
    // affect the order small, big, mega.
    EXPECT_LT(ringTime(small.samples, 30.0), ringTime(big.samples, 30.0));
    EXPECT_LT(ringTime(big.samples, 30.0), ringTime(mega.samples, 30.0));
    EXPECT_GT(ringTime(mega.samples, 30.0), 2.5);
    EXPECT_LT(centroidHz(big.samples, 0.0, big.seconds()), centroidHz(small.samples, 0.0, small.seconds()));
    EXPECT_LT(centroidHz(mega.samples, 0.0, mega.seconds()), centroidHz(big.samples, 0.0, big.seconds()));
}

TEST(SoundSynthTest, OldBuildingCrumblesAtLengthThenLandsWithAThud) {
    REQUIRE_SOUNDS(dir);
    const std::vector<double> x = load(*dir, "vzrivStarogoDoma").samples;
    const std::vector<double> e = envelopeDb(x, 0.1);
    const auto loudest = std::max_element(e.begin(), e.end());
    EXPECT_GT(0.1 * double(loudest - e.begin()), 1.8) << "the thud comes at the end of the fall";
    // Debris keeps coming in between: no stretch goes quiet as a single blast's tail would.
    for (std::size_t i = 3; i < 20; ++i) {
        // Frames 3 to 19 cover 0.3 to 2.0 s, which the shortest allowed length of 2.5 s contains;
        // the opening is left out.
        EXPECT_GT(e[i], *loudest - 20.0) << "at " << 0.1 * double(i) << " s";
    }
    EXPECT_LT(e.back(), *loudest - 15.0) << "settles at the end";
}

TEST(SoundSynthTest, GunsFireSeparateShotsAndTheClickIsShortAndBright) {
    REQUIRE_SOUNDS(dir);
    // Counts are given a range, since two shots close together may not fall far enough between
    // them to be told apart.
    const int player = countBursts(load(*dir, "bulletShoot").samples);
    EXPECT_GE(player, 3);
    EXPECT_LE(player, 5);
    const int enemy = countBursts(load(*dir, "bulletShoot2").samples);
    EXPECT_GE(enemy, 1);
    EXPECT_LE(enemy, 3);
    // The enemy gun is the heavier one: its energy sits lower.
    const Wav light = load(*dir, "bulletShoot"), heavy = load(*dir, "bulletShoot2");
    // Only the first 0.3 s are compared, the shortest length either sound may have, so neither
    // window runs past its end.
    EXPECT_LT(centroidHz(heavy.samples, 0.0, 0.3), centroidHz(light.samples, 0.0, 0.3));

    const std::vector<double> click = load(*dir, "zatvor").samples;
    // The second window is cut at the end of the file, and the sound is at most 0.2 s long, so it
    // stands for the whole energy.
    EXPECT_GT(energy(click, 0.0, 0.06), 0.9 * energy(click, 0.0, 1.0))
        << "almost all its energy in the first 60 ms";
    EXPECT_GT(centroidHz(click, 0.0, 0.06), 1500.0);
}

TEST(SoundSynthTest, MachinesBeatAtTheirRotationRate) {
    REQUIRE_SOUNDS(dir);
    struct Case {
        const char* name;
        double minHz, maxHz; // where the strongest beat of the level must lie
    };
    for (const Case& c : {Case{"propellerIntroAnim1", 10.0, 30.0}, Case{"playerAirplaneForward", 40.0, 120.0},
                          Case{"tankMotor", 25.0, 60.0}}) {
        SCOPED_TRACE(c.name);
        const std::vector<double> x = load(*dir, c.name).samples;
        // Level in 5 ms steps, then the strength of each beat rate from 2 to 100 Hz.
        const std::vector<double> e = envelopeDb(x, 0.005);
        std::vector<double> level(e.size());
        // Back from dB to plain amplitude, where a beat adds to the level and quiet gaps do not
        // weigh out of proportion.
        std::transform(e.begin(), e.end(), level.begin(), [](double d) { return std::pow(10.0, d / 20.0); });
        double mean = 0.0;
        // The mean is taken off below; otherwise the steady part of the level would leak into the
        // slowest rates and hide the beat.
        for (double v : level) {
            mean += v / double(level.size());
        }
        double bestHz = 0.0, best = 0.0, total = 0.0;
        int rates = 0;
        for (double hz = 2.0; hz <= 100.0; hz += 0.5, ++rates) {
            std::complex<double> sum = 0.0;
            for (std::size_t i = 0; i < level.size(); ++i) {
                // Turns each level by the phase the tested rate has reached at that moment. Levels
                // that swing at this rate add up, others cancel out. A beat of 20 Hz repeats every
                // 10 levels. Only the length of the sum is used, so it does not matter where in
                // its cycle the loop starts.
                sum += (level[i] - mean) * std::polar(1.0, -2.0 * kPi * hz * 0.005 * double(i));
            }
            const double strength = std::abs(sum);
            total += strength;
            if (strength > best) {
                best = strength;
                bestHz = hz;
            }
        }
        EXPECT_GE(bestHz, c.minHz);
        EXPECT_LE(bestHz, c.maxHz);
        // total / rates is the average strength over all rates tried, the best one included.
        // Without this check, plain noise could pass whenever its strongest rate happened to fall
        // into the range.
        EXPECT_GT(best, 5.0 * total / rates) << "the beat stands out";
    }
}

} // namespace
