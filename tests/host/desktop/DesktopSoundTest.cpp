// What a player really hears: the game runs on the desktop host with SDL's disk audio driver, which
// writes the mixed output to a file instead of the speakers, and the test measures that file. Needs
// a display (CI runs the tests under xvfb-run); without one, or without the disk driver, it is
// skipped and says why.

#if SKYTURN_HAVE_DESKTOP

#include "host/desktop/DesktopHost.h"
#include "platform/store/SettingsStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::TempDir;

// The mixed output of one run, as the device got it.
struct Recording {
    std::vector<std::int16_t> samples; // interleaved frames
    int rate = 0;
    int channels = 0;
    std::string problem;   // why there is no recording; empty when there is one
    bool noDevice = false; // SDL could not open the disk driver: nothing to measure here

    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // The first frame anything is heard in; frames() when nothing ever is.
    std::size_t onset() const {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i] != 0)
                return i / static_cast<std::size_t>(channels);
        return frames();
    }
    // Mean square of the samples from `from` to `to` seconds after the onset; -1 when the recording
    // is shorter.
    double meanSquare(double from, double to) const {
        const std::size_t first = onset() + static_cast<std::size_t>(from * rate);
        const std::size_t last = onset() + static_cast<std::size_t>(to * rate);
        if (last > frames())
            return -1;
        double sum = 0;
        for (std::size_t i = first * channels; i < last * channels; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        return sum / static_cast<double>((last - first) * channels);
    }
};

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An X display of its own for one recording, when Xvfb is there. On the display the suite shares,
// another test's window can take the focus, and the game holds its sound while it has none (as it
// should), which leaves a gap in the recording. Xvfb picks a free display itself (-displayfd).
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127); // no Xvfb: the shared display it is
        }
        close(fds[1]);
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number_ += c;
        close(fds[0]);
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // "DISPLAY=:N", or nothing when there is no display of its own.
    std::vector<std::string> environment() const {
        if (number_.empty())
            return {};
        return {"DISPLAY=:" + number_};
    }

private:
    pid_t pid_ = -1;
    std::string number_;
};

// Runs the game for `seconds` of game time from a store holding `stored`, recording what it plays.
Recording record(const std::vector<std::string>& args, const std::map<std::string, int>& stored,
                 double seconds) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data", raw = dir.path() / "out.raw",
                                log = dir.path() / "log.txt";
    Recording r;
    {
        platform::SettingsStore::OpenResult opened{};
        std::string message;
        auto store = platform::SettingsStore::open(data, opened, message);
        if (!store)
            return r.problem = "store: " + message, r;
        for (const auto& [key, value] : stored)
            store->setInt(key, value);
        store->save();
    }
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", data.string(), "--seconds", std::to_string(seconds), "--seed", "7",
                           "--window", "320x180", "--log-file", log.string()});
    const PrivateDisplay display;
    std::vector<std::string> env = display.environment();
    env.insert(env.end(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    const testing_support::Outcome run = testing_support::runSkyturn(all, dir.path(), env);
    const std::string text = slurp(log);
    r.noDevice = text.find("AUDIO: no sound device") != std::string::npos;
    if (run.exitCode != 0)
        return r.problem = "skyturn exited with " + std::to_string(run.exitCode) + ": " + run.err + text, r;
    // The backend says what the device took: "AUDIO: disk output, 48000 Hz, 2 channels, 16-bit integer".
    std::smatch m;
    if (!std::regex_search(text, m,
                           std::regex(R"(AUDIO: disk output, (\d+) Hz, (\d+) channels, 16-bit integer)")))
        return r.problem = "no 16-bit output through the disk driver:\n" + text, r;
    r.rate = std::stoi(m[1]);
    r.channels = std::stoi(m[2]);
    const std::string bytes = slurp(raw);
    r.samples.resize(bytes.size() / sizeof(std::int16_t));
    std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * sizeof(std::int16_t));
    return r;
}

// Runs the recordings two at a time; each waits for the disk driver in real time.
std::vector<Recording> recordAll(const std::vector<std::string>& args,
                                 const std::vector<std::map<std::string, int>>& stores, double seconds) {
    constexpr std::size_t kAtOnce = 2;
    std::vector<Recording> out(stores.size());
    for (std::size_t first = 0; first < stores.size(); first += kAtOnce) {
        std::vector<std::thread> runs;
        for (std::size_t i = first; i < std::min(first + kAtOnce, stores.size()); ++i)
            runs.emplace_back([&, i] { out[i] = record(args, stores[i], seconds); });
        for (std::thread& t : runs)
            t.join();
    }
    return out;
}

class DesktopSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!host::DesktopHost::displayAvailable(why))
            GTEST_SKIP() << "no desktop run: " << why;
        if (!std::filesystem::exists(SKYTURN_BINARY))
            GTEST_SKIP() << "no " << SKYTURN_BINARY;
    }
};

// Mission 2 starts with its music and no other sound, so what is recorded is the music alone
// (through the "Music" mixer): its level follows the stored volume, quiet volumes stay audible, and
// -80 dB is silence.
TEST_F(DesktopSoundTest, MusicFollowsTheStoredVolumeDownToSilence) {
    const std::vector<int> volumes = {0, -10, -20, -60, -80}; // decibels
    std::vector<std::map<std::string, int>> stores;
    for (int v : volumes)
        stores.push_back({{"musicVolume", v}});
    const std::vector<Recording> runs = recordAll({"--scene", "Level1", "--mission", "2"}, stores, 6.0);
    for (const Recording& r : runs)
        if (r.noDevice)
            GTEST_SKIP() << "SDL cannot open its disk audio driver here: " << r.problem;

    // From half a second after the music starts, for four seconds.
    std::vector<double> rms;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(volumes[i]);
        ASSERT_EQ(runs[i].problem, "");
        const double power = runs[i].meanSquare(0.5, 4.5);
        ASSERT_GT(power, 0) << "nothing heard, or the recording ends early (" << runs[i].frames()
                            << " frames from " << runs[i].onset() << ")";
        rms.push_back(std::sqrt(power));
        std::cout << "[ figures  ] mission 2, musicVolume " << volumes[i] << " dB: RMS " << rms.back()
                  << "\n";
    }
    EXPECT_GT(rms[0], 1000) << "the music is heard at 0 dB";
    // Of the amplitude at 0 dB; at -60 dB the music is a few steps of the 16-bit output.
    const double expected[] = {1.0, 0.316, 0.1, 0.001};
    const double tolerance[] = {0, 0.03, 0.03, 0.25};
    for (std::size_t i = 1; i < rms.size(); ++i)
        EXPECT_NEAR(rms[i] / rms[0], expected[i], expected[i] * tolerance[i]) << volumes[i] << " dB";

    const Recording& silent = runs.back();
    ASSERT_EQ(silent.problem, "");
    EXPECT_GT(silent.frames(), static_cast<std::size_t>(4 * silent.rate)) << "the run was recorded";
    EXPECT_EQ(silent.onset(), silent.frames()) << "at -80 dB not one sample is heard";
}

// Mission 1 starts with its music and the air-raid siren, which goes through the "Sounds" mixer:
// the music's volume leaves it as loud as ever.
TEST_F(DesktopSoundTest, SoundsKeepTheirVolumeWhenTheMusicIsSilenced) {
    const std::vector<Recording> runs = recordAll({"--scene", "Level1", "--mission", "1"},
                                                  {{{"musicVolume", 0}}, {{"musicVolume", -80}}}, 6.0);
    std::vector<double> rms;
    for (const Recording& r : runs) {
        if (r.noDevice)
            GTEST_SKIP() << "SDL cannot open its disk audio driver here: " << r.problem;
        ASSERT_EQ(r.problem, "");
        const double power = r.meanSquare(0.5, 4.5);
        ASSERT_GT(power, 0) << "nothing heard, or the recording ends early";
        rms.push_back(std::sqrt(power));
    }
    std::cout << "[ figures  ] mission 1, music and siren: RMS " << rms[0]
              << "; siren alone (music -80 dB): RMS " << rms[1] << "\n";
    EXPECT_GT(rms[1], 1000) << "the siren is heard";
    // The two play at once: the sum is louder than the siren alone, by the music's share.
    EXPECT_GT(rms[0], rms[1] * 1.2);
}

// The main menu at 0, -20 and -80 dB of one volume, the other silenced: its music through the "Music"
// mixer from the first sample on (a player who silenced it hears nothing, not even a blip as the
// menu starts), and its backdrop blasts through the "Sounds" mixer.
TEST_F(DesktopSoundTest, MenuMusicAndBlastsFollowTheirStoredVolumes) {
    if (slurp(std::filesystem::path(SKYTURN_CONTENT_DIR) / "scenes" / "Intro.json").find("myIntroManager") ==
        std::string::npos)
        GTEST_SKIP() << "the Intro scene has no main menu yet";
    struct Case {
        const char* heard;  // the key whose volume varies
        const char* silent; // the other, at -80 dB
        double gameSeconds; // the menu runs at a time scale of 0.2: 1.2 s of game time are 6 s
        double from, to;    // the window measured, seconds after the first sample heard
        double tolerance;   // of the -20 dB ratio
    };
    // The first blast comes 0.5 s of game time in (2.5 s real).
    for (const Case& c : {Case{"musicVolume", "soundsVolume", 1.2, 0.5, 4.5, 0.003},
                          Case{"soundsVolume", "musicVolume", 1.6, 0.0, 1.0, 0.01}}) {
        SCOPED_TRACE(c.heard);
        const std::vector<int> volumes = {0, -20, -80}; // decibels
        std::vector<std::map<std::string, int>> stores;
        for (int v : volumes)
            stores.push_back({{c.heard, v}, {c.silent, -80}});
        const std::vector<Recording> runs = recordAll({"--scene", "Intro"}, stores, c.gameSeconds);
        std::vector<double> rms;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(volumes[i]);
            if (runs[i].noDevice)
                GTEST_SKIP() << "SDL cannot open its disk audio driver here: " << runs[i].problem;
            ASSERT_EQ(runs[i].problem, "");
            if (i + 1 == runs.size())
                break;
            const double power = runs[i].meanSquare(c.from, c.to);
            ASSERT_GT(power, 0) << "nothing heard, or the recording ends early";
            rms.push_back(std::sqrt(power));
            std::cout << "[ figures  ] menu, " << c.heard << " " << volumes[i] << " dB: RMS " << rms.back()
                      << "\n";
        }
        EXPECT_GT(rms[0], 1000) << "heard at 0 dB";
        EXPECT_NEAR(rms[1] / rms[0], 0.1, c.tolerance) << "-20 dB";
        const Recording& silent = runs.back();
        EXPECT_GT(silent.frames(), static_cast<std::size_t>(4 * silent.rate)) << "the run was recorded";
        EXPECT_EQ(silent.onset(), silent.frames()) << "at -80 dB not one sample is heard";
    }
}

} // namespace

#endif
