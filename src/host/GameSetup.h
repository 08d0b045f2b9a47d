#pragma once
// Start-up and shut-down shared by the desktop and the headless host: logging, component types, the
// random seed, device facts, the settings store and the first scene; at the end the store is saved
// and the report written.

#include "host/CommandLine.h"
#include "host/HeadlessHost.h"
#include "host/Report.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace host {

class GameSetup {
public:
    // Exit codes of a start that did not get as far as running, and of a run that could not keep
    // the player's progress.
    static constexpr int kBadInput = 2;      // a bad flag, file or scene
    static constexpr int kDataDirLocked = 3; // another copy of the game runs on the same data folder
    static constexpr int kSaveFailed = 4;    // the game ran, but changes could not be saved by its end
    static constexpr int kNewerStore = 5;    // the store was written by a newer version; left untouched

    GameSetup();
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    // 0 when the game is ready to run; otherwise the exit code, and error() is the line to print.
    // Called with the new engine before the first scene loads (the desktop installs its sound).
    using Prepare = std::function<void(platform::Engine&)>;
    int start(const Options& options, const Prepare& prepare = {});
    // Saves the store (a last try for changes that failed to save before) and writes the report (when
    // asked for); returns the exit code to leave with, error() saying what was not saved.
    int finish(const RunStats& stats, int exitCode);

    const std::string& error() const { return error_; }
    platform::Engine& engine() { return *engine_; }
    // The options the game started with (a recording's start line fills some in).
    const Options& options() const { return options_; }
    std::uint64_t seed() const { return seed_; }

private:
    Options options_;                          // kept for finish: the report file
    std::unique_ptr<platform::Engine> engine_; // made by start
    std::shared_ptr<LogCounter> logCounter_;   // attached to the default logger while we live
    std::uint64_t seed_ = 0;                   // what platform::random() was seeded with
    std::string error_;                        // why start or finish failed, one line
};

} // namespace host
