// skyturn: reads the command line, starts the game and runs it in a window when there is a display,
// headless otherwise (or when asked).

#include "autoplay/Autoplayer.h"
#include "host/CommandLine.h"
#include "host/GameSetup.h"
#include "host/HeadlessHost.h"
#include "host/InputScript.h"
#include "host/Report.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

#if SKYTURN_HAVE_DESKTOP
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SdlAudioBackend.h"
#include "platform/audio/AudioSystem.h"
#endif

#include <cstdio>
#include <exception>
#include <spdlog/spdlog.h>
#include <string>

namespace {

int complain(const std::string& what, int exitCode) {
    std::fprintf(stderr, "skyturn: %s\n", what.c_str());
    return exitCode;
}

int run(int argc, char** argv) {
    const host::CommandLine commandLine = host::parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case host::CommandAction::Help:
        std::fputs(commandLine.text.c_str(), stdout);
        return 0;
    case host::CommandAction::Version:
        std::printf("%s\n", commandLine.text.c_str());
        return 0;
    case host::CommandAction::Error:
        return complain(commandLine.text, host::GameSetup::kBadInput);
    case host::CommandAction::Run:
        break;
    }
    const host::Options& options = commandLine.options;

    // The host is chosen before anything starts, so that a screenshot with no window to take it
    // from fails at once.
    bool desktop = false;
    std::string why = "asked for with --headless";
#if SKYTURN_HAVE_DESKTOP
    if (!options.inputScript.empty() || !options.startState.empty() || options.autoplay)
        why = "an input script, the autoplayer or a start state plays headless";
    else if (!options.headless)
        desktop = host::DesktopHost::displayAvailable(why);
#else
    if (!options.headless)
        why = "this build has no desktop host";
#endif
    if (!desktop && !options.screenshotFile.empty())
        return complain("--screenshot needs a window, and there is none: " + why, host::GameSetup::kBadInput);
    if (!desktop && !options.recordFile.empty())
        return complain("--record needs a window, and there is none: " + why, host::GameSetup::kBadInput);

    host::GameSetup game;
    host::GameSetup::Prepare prepare;
#if SKYTURN_HAVE_DESKTOP
    // Sound goes to the speakers before the first scene starts its music.
    // A recording starts from the store as it is before the first scene.
    platform::SettingsStore::Snapshot storeAtStart;
    if (desktop)
        prepare = [&storeAtStart](platform::Engine& engine) {
            std::string error;
            if (auto speakers = host::SdlAudioBackend::open(error))
                engine.audio().setBackend(std::move(speakers));
            else
                spdlog::warn("AUDIO: no sound device, playing silently: {}", error);
            if (engine.store())
                storeAtStart = engine.store()->snapshot();
        };
#endif
    if (const int code = game.start(options, prepare); code != 0)
        return complain(game.error(), code);
    spdlog::info("HOST: {} host: {}", desktop ? "desktop" : "headless", why);

    host::RunStats stats;
    int exitCode = 0;
    std::optional<autoplay::Autoplayer> player; // lives until the report is written
#if SKYTURN_HAVE_DESKTOP
    if (desktop) {
        host::DesktopHost window(game.engine(), options);
        if (!options.recordFile.empty()) {
            host::ScriptStart start;
            start.seed = game.seed();
            start.scene = game.engine().activeSceneName();
            start.mission = options.mission;
            start.language = game.engine().device().systemLanguage();
            const platform::LocalDateTime now = game.engine().device().now();
            start.today = platform::LocalDateTime{now.year, now.month, now.day};
            start.ads = options.ads;
            start.duel = options.duel;
            start.store = std::move(storeAtStart);
            window.setRecordedStart(std::move(start));
        }
        exitCode = window.run(stats);
    }
#endif
    if (!desktop) {
        host::InputScript script;
        const bool scripted = !options.inputScript.empty();
        if (scripted) {
            std::string error;
            if (!host::InputScript::load(options.inputScript, script, error))
                return complain(error, host::GameSetup::kBadInput);
        }
        if (options.autoplay) {
            player.emplace(options.autoplayLog);
            host::Report::addSection("autoplay", [&player](platform::Engine&) { return player->report(); });
        }
        host::InputSource* input = player     ? static_cast<host::InputSource*>(&*player)
                                   : scripted ? &script
                                              : nullptr;
        // Scripts speak of mouse and touch separately; only the desktop lets the mouse act as a finger.
        game.engine().input().setMouseAsTouch(false);
        stats = host::HeadlessHost(game.engine())
                    .run(host::HeadlessHost::frameBudget(options), input, options.startState,
                         game.options().duel);
        if (!stats.error.empty())
            exitCode = host::GameSetup::kBadInput;
    }

    // Both can be true: a bad input script in a run whose progress could not be saved either.
    const int code = game.finish(stats, exitCode);
    if (!stats.error.empty())
        complain(stats.error, code);
    if (!game.error().empty())
        complain(game.error(), code);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        // Nothing should get here; if something does, say what rather than abort silently.
        return complain(std::string("internal error: ") + e.what(), 1);
    }
}
