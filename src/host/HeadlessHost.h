#pragma once
// The host without a window or a sound device: fixed frames of 1/60 s, run back to back as fast as
// the CPU allows. Every integration test, benchmark and soak run stands on it.

#include "host/CommandLine.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Engine;
}

namespace host {

class InputSource;

struct RunStats {
    std::uint64_t frames = 0;                              // frames run
    double wallSeconds = 0;                                // real time they took
    nlohmann::json pendingInput = nlohmann::json::array(); // script events that never ran
    std::string error; // why the run stopped early (an input event that failed); empty: it did not
};

class HeadlessHost {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond; // real time each frame stands for
    static constexpr double kDefaultSeconds = 10.0; // game seconds when neither --seconds nor --frames
    // With --autoplay the run lasts until the autoplayer is done; this only stops one that is stuck.
    static constexpr double kAutoplaySeconds = 6 * 3600.0;

    // Frames a run of these options takes: ceil(seconds × 60), or --frames.
    static std::uint64_t frameBudget(const Options& options);

    explicit HeadlessHost(platform::Engine& engine) : engine_(engine) {}

    // Runs up to `frames` frames, feeding the input (a script, the autoplayer, or none) before each;
    // stops early once the game asks to quit or an input event cannot be carried out.
    // startState: a director state written after the first frame (start-up), for test runs; duel:
    // the plane duel set up after the first frame instead.
    RunStats run(std::uint64_t frames, InputSource* input = nullptr, const std::string& startState = {},
                 bool duel = false);

private:
    platform::Engine& engine_; // owned by the caller; outlives the host
};

} // namespace host
