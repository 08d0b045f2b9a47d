#pragma once
// The command line. Everything is parsed and checked into plain values before anything runs, so a
// mistake costs one line on stderr instead of a half-started game, and the rules can be tested alone.

#include "platform/Device.h"
#include "platform/store/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    bool headless = false;                        // no window even when a display exists
    std::string scene;                            // first scene; empty: the build list's first (the
                                                  // battle with --mission, --state or --duel)
    std::optional<int> mission;                   // stored as "currentMission" before the scene starts
    std::filesystem::path dataDir;                // settings store folder; empty: the default one
    std::string language;                         // device language code; empty: from the environment
    std::optional<platform::LocalDateTime> today; // fixed local date, so date-driven runs repeat
    std::optional<std::uint64_t> seed;            // shared random seed; none: from the clock
    std::optional<double> seconds;                // game seconds to run
    std::optional<std::uint64_t> frames;          // frames to run
    std::filesystem::path reportFile;             // JSON report written at exit; empty: none
    std::filesystem::path screenshotFile;         // PNG of the window; empty: none
    double screenshotAt = 0;                      // game seconds before the screenshot is taken
    std::string logLevel = "info";                // trace, debug, info, warning, error, off
    std::filesystem::path logFile;                // log copy; empty: stderr only
    int windowWidth = 1280;                       // pixels (headless: the virtual screen)
    int windowHeight = 720;                       // pixels
    bool fullscreen = false;                      // desktop host: take the whole screen
    std::filesystem::path contentDir;             // --content, else $SKYTURN_CONTENT, else the build tree's
    std::filesystem::path inputScript;            // headless: JSON Lines of input events; empty: none
    bool autoplay = false;                        // headless: the autoplayer plays the game
    std::filesystem::path autoplayLog;            // the input the autoplayer gave, as a script; empty: none
    bool reportObjects = false;                   // the report lists the active objects too
    std::string startState;                       // tests: the director state to jump to after start-up
    bool duel = false;                            // tests: start the plane duel after start-up
    std::string ads = "fill"; // advert simulator profile: fill, nofill, slow, fail-show, fail-load, click
    std::optional<bool> reminders;    // --reminders on|off: stored as the player's choice; none: keep it
    std::optional<double> fixedFrame; // desktop: game seconds every frame advances (paced to the wall
                                      // clock), so that the same input at the same frame repeats a run
    std::filesystem::path recordFile; // desktop: write what the person does as an input script
    // Written into the store before the first scene (a recording's start); it must find the store
    // empty or already holding exactly this.
    std::optional<platform::SettingsStore::Snapshot> startStore;
};

enum class CommandAction { Run, Help, Version, Error };

struct CommandLine {
    CommandAction action = CommandAction::Run; // what main does next
    Options options;                           // valid when action is Run
    std::string text; // Help: the usage; Version: "skyturn <version>"; Error: what is wrong, one line
};

// share/skyturn beside the running binary's folder (an installed game), or empty when there is none.
std::filesystem::path installedDataDir();

// args: the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace host
