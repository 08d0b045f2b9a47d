/*
 * Turns command-line arguments into checked options, or into a help, version or error result.
 * parseCommandLine first lets CLI11 collect the option values as plain text, then answers help and
 * version, and only then converts and cross-checks the values with the helpers above it. Those
 * helpers report trouble by throwing BadArgument through fail, which ends the checks at the first
 * problem and becomes a single message. The content folder is looked up from flag, environment,
 * installed folder and built-in path, in that order.
 */
#include "host/CommandLine.h"
#include "host/HeadlessHost.h"

#include "battle/GameStatus.h"
#include "services/AdSimulator.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Printable.h"
#include "platform/Time.h"
#include "progression/StoredState.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

namespace host {

namespace fs = std::filesystem;

namespace {

// Longer runs than this are a typo, and ceil(seconds × 60) must still fit a frame counter.
constexpr double kMaxSeconds = 1e9;
constexpr int kMaxWindowSide = 16384; // pixels; beyond what any GL driver hands out
// Where --mission, --state and --duel start when no --scene is given: they are about the battle.
constexpr const char* kBattleScene = "Level1";

// Thrown by the checks below; parseCommandLine turns it into the one error line.
struct BadArgument {
    std::string text;
};

// Call it, and the helpers that use it, only where BadArgument is caught: the second try block of
// parseCommandLine. Thrown anywhere else in this code, it would pass straight through to the
// caller.
[[noreturn]] void fail(std::string text) {
    throw BadArgument{std::move(text)};
}

double parseSeconds(const std::string& flag, const std::string& text) {
    // Plain decimal only: strtod alone would also take " 5", "0x10" and "inf".
    const bool decimal = !text.empty() && text.find_first_not_of("0123456789.eE+-") == std::string::npos;
    char* end = nullptr;
    // A text that failed the character test skips strtod and leaves end null; the check below
    // looks at decimal first, so it does not go on to compare end.
    const double value = decimal ? std::strtod(text.c_str(), &end) : -1;
    // The end test rejects text that is only partly a number: for 1.5e strtod stops at the e. The
    // finite test rejects 1e999, which overflows to infinity. 1e3 passes as 1000.
    if (!decimal || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 ||
        value > kMaxSeconds)
        fail(fmt::format("{}: '{}' is not a number of seconds (0 or more)", flag, text));
    return value;
}

std::uint64_t parseCount(const std::string& flag, const std::string& text) {
    std::uint64_t value = 0;
    const char* last = text.data() + text.size();
    // from_chars takes no leading space or sign for an unsigned type, so -1 fails instead of
    // wrapping round, and a number above 18446744073709551615 gives an out-of-range error. For
    // 12abc it stops at the a, so ptr differs from last.
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || ptr != last)
        fail(fmt::format("{}: '{}' is not a whole number (0 or more)", flag, text));
    return value;
}

// Game seconds of one frame: a decimal number or 1/N (1/60 is exactly the headless host's frame),
// above 0 and no longer than the engine's longest frame.
double parseFrameSeconds(const std::string& text) {
    double value = -1;
    if (text.rfind("1/", 0) == 0) {
        const std::uint64_t n = parseCount("--fixed-frame", text.substr(2));
        // 1/60 becomes 1.0 / 60; 1/0 becomes -1, which the range check below refuses, so nothing
        // is divided by zero.
        value = n > 0 ? 1.0 / static_cast<double>(n) : -1;
    } else {
        value = parseSeconds("--fixed-frame", text);
    }
    if (!(value > 0) || value > platform::Time::kMaxFrameTime)
        fail(fmt::format("--fixed-frame: '{}' is not a frame length (above 0, at most {} s; or 1/N)", text,
                         platform::Time::kMaxFrameTime));
    return value;
}

// Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 leaves 720x2 as the height,
// which fails. width may already be changed when it throws; parseCommandLine then discards the
// whole options object.
void parseWindow(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    const auto side = [&](std::string_view part, int& out) {
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // from_chars reads a minus sign for int, so the lower bound is needed to refuse -5.
        return !part.empty() && ec == std::errc() && ptr == part.data() + part.size() && out >= 1 &&
               out <= kMaxWindowSide;
    };
    const std::string_view all(text);
    // The missing x is tested first, because npos + 1 wraps to 0 and the whole text would be taken
    // as the height.
    if (x == std::string::npos || !side(all.substr(0, x), width) || !side(all.substr(x + 1), height))
        fail(fmt::format("--window: '{}' is not a size such as 1280x720", text));
}

std::string parseLanguage(const std::string& text) {
    // The same shape Device reads from the environment: a bare code such as "ru" or "en".
    const bool letters = std::all_of(text.begin(), text.end(),
                                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    // all_of is true for an empty text, so the length test is what refuses it. en-US fails on its
    // hyphen; EN passes and is returned as en.
    if (text.size() < 2 || text.size() > 8 || !letters)
        fail(fmt::format("--lang: '{}' is not a language code such as en or ru", text));
    std::string code = text;
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

// A file we will create: its folder must exist and be writable now, not after a long run.
void checkWritable(const std::string& flag, const fs::path& file) {
    // With an error_code, is_directory reports failure as false instead of throwing a filesystem
    // exception, which parseCommandLine does not catch.
    std::error_code ec;
    if (file.empty())
        fail(flag + ": the file name is empty");
    if (fs::is_directory(file, ec))
        fail(fmt::format("{}: {} is a directory", flag, file.string()));
    // A bare name such as run.json has no parent path, so the current folder is checked instead.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(dir, ec))
        fail(fmt::format("{}: directory {} does not exist", flag, dir.string()));
    if (::access(dir.c_str(), W_OK) != 0)
        fail(fmt::format("{}: directory {} is not writable", flag, dir.string()));
}

} // namespace

// Finds the data folder of an installed program from its own location: /usr/bin/skyturn leads to
// /usr/share/skyturn. The link under /proc is a Linux feature. An empty path means that the link
// could not be read or that the folder has no content directory in it, so callers must test for
// it.
fs::path installedDataDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const fs::path data = exe.parent_path().parent_path() / "share" / "skyturn";
    return fs::is_directory(data / "content", ec) ? data : fs::path();
}

namespace {

// A folder named by the flag or the variable must exist: a wrong one is an error, not a reason to
// try the next source, so a typo cannot quietly start other content. A variable set to nothing
// counts as unset.
fs::path resolveContentDir(bool flagGiven, const std::string& flagValue) {
    std::error_code ec;
    if (flagGiven) {
        if (!fs::is_directory(flagValue, ec))
            fail(fmt::format("--content: directory {} does not exist", flagValue));
        return flagValue;
    }
    if (const char* env = std::getenv("SKYTURN_CONTENT"); env && *env) {
        if (!fs::is_directory(env, ec))
            fail(fmt::format("SKYTURN_CONTENT: directory {} does not exist", env));
        return env;
    }
    if (const fs::path installed = installedDataDir(); !installed.empty())
        return installed / "content";
    const fs::path builtIn = SKYTURN_CONTENT_DIR;
    if (!fs::is_directory(builtIn, ec))
        fail(fmt::format("no content directory at {} (use --content DIR or SKYTURN_CONTENT)",
                         builtIn.string()));
    return builtIn;
}

// The error is one line whatever the arguments hold (CLI11's messages and ours quote them): what
// CLI11 breaks into lines is joined, anything else is escaped.
constexpr std::size_t kMessageBytes = 1000;
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return platform::printable(text, kMessageBytes);
}

} // namespace

// Order matters: CLI11's own errors come before the version flag, and the version before any value
// check, so --version with a bad --window still gives the version. Help and version also need no
// content folder, since that is looked up later.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CLI::App app("Skyturn: a turn-based air war.", "skyturn");
    Options o;
    // add_option keeps references to these variables, so they must live until parse has run. They
    // are strings even for numbers, so that the checks below decide what is accepted and word the
    // error. logLevel and ads start with their defaults and go through their checks whether typed
    // or not.
    std::string scene, dataDir, lang, today, seed, seconds, frames, report, screenshot, at,
        logLevel = "info", logFile, window, content, input, mission, state, ads = "fill", reminders,
        fixedFrame, record, autoplayLog;
    bool version = false;
    app.add_flag("--headless", o.headless, "Run without a window or sound, as fast as the CPU allows");
    app.add_option("--scene", scene, "Scene to start in (default: the first of the build list)")
        ->type_name("NAME");
    app.add_option("--mission", mission,
                   "Store this mission (1 to 10) as the one to play; without --scene, start the battle")
        ->type_name("N");
    app.add_option("--data-dir", dataDir, "Folder of the settings store")->type_name("DIR");
    app.add_option("--lang", lang, "Device language code (en, ru, ...)")->type_name("CODE");
    app.add_option("--today", today, "Local date the game sees (YYYY-MM-DD)")->type_name("DATE");
    app.add_option("--seed", seed, "Seed of the shared random generator (default: from the clock)")
        ->type_name("N");
    app.add_option("--seconds", seconds, "Game seconds to run")->type_name("S");
    app.add_option("--frames", frames, "Frames to run")->type_name("N");
    app.add_option("--report", report, "Write a JSON report of the run to this file at exit")
        ->type_name("FILE.json");
    app.add_option("--screenshot", screenshot, "Save the window as a PNG (with --at)")->type_name("FILE.png");
    app.add_option("--at", at, "Game seconds before the screenshot")->type_name("S");
    app.add_option("--log-level", logLevel, "trace, debug, info, warning, error or off (default: info)")
        ->type_name("LEVEL");
    app.add_option("--log-file", logFile, "Also write the log to this file")->type_name("FILE");
    app.add_option("--window", window, "Window size WxH (default: 1280x720)")->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    app.add_option("--content", content, "Folder of the game's content")->type_name("DIR");
    app.add_option("--input", input, "Headless: play this input script (JSON Lines)")
        ->type_name("SCRIPT.jsonl");
    app.add_flag("--autoplay", o.autoplay,
                 "Headless: the autoplayer plays from where the game starts, through the same input as a "
                 "person (until the credits when no --seconds or --frames is given)");
    app.add_option("--autoplay-log", autoplayLog,
                   "With --autoplay: write the input it gave as an input script")
        ->type_name("FILE.jsonl");
    app.add_option("--state", state, "Tests: after start-up, put the battle in this state")
        ->type_name("NAME");
    app.add_flag("--duel", o.duel,
                 "Tests: after start-up, two player planes and three enemy planes in the player's turn");
    app.add_flag("--report-objects", o.reportObjects,
                 "The report lists the active objects with their positions");
    app.add_option("--ads", ads,
                   "Advert simulator: fill, nofill, slow, fail-show, fail-load or click (default: fill)")
        ->type_name("PROFILE");
    app.add_option("--reminders", reminders,
                   "on or off: whether the game reminds you to come back (kept for later starts)")
        ->type_name("on|off");
    app.add_option("--fixed-frame", fixedFrame,
                   "Desktop: every frame advances this many game seconds (or 1/N), paced to the wall clock")
        ->type_name("SECONDS");
    app.add_option("--record", record,
                   "Desktop: write what you do as an input script a headless run replays (plays with "
                   "--fixed-frame 1/60)")
        ->type_name("FILE.jsonl");
    app.add_flag("--version", version, "Print the version and exit");

    // Holds pointers into args, whose strings must stay unchanged until parse returns. The first
    // entry is the program name, which CLI11 skips.
    std::vector<const char*> argv{"skyturn"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());

    CommandLine result;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first or --help would come out
        // as an error.
        result.action = CommandAction::Help;
        result.text = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.action = CommandAction::Error;
        result.text = oneLine(e.what());
        return result;
    }
    if (version) {
        result.action = CommandAction::Version;
        result.text = std::string("skyturn ") + SKYTURN_VERSION;
        return result;
    }

    try {
        // Tells a flag that was typed from one left out; an empty string alone could mean either.
        const auto given = [&](const char* flag) { return app.count(flag) > 0; };
        if (given("--seconds") && given("--frames"))
            fail("--seconds and --frames cannot be used together");
        if (given("--at") && !given("--screenshot"))
            fail("--at needs --screenshot FILE.png");
        if (given("--screenshot") && !given("--at"))
            fail("--screenshot needs --at SECONDS");
        if (given("--screenshot") && o.headless)
            fail("--screenshot needs a window; it cannot be used with --headless");

        if (given("--scene")) {
            // The names come from a default Engine::Options, so the list is not repeated here. The
            // match is exact, capitals included.
            const auto& list = platform::Engine::Options{}.buildList;
            if (std::find(list.begin(), list.end(), scene) == list.end())
                fail(fmt::format("--scene: '{}' is not a scene of the game ({})", scene,
                                 fmt::join(list, ", ")));
            o.scene = scene;
        }
        if (given("--mission")) {
            const std::uint64_t n = parseCount("--mission", mission);
            // Checked as 64 bits before the cast, or 4294967297 would become mission 1.
            if (n < 1 || n > 10)
                fail(fmt::format("--mission: '{}' is not a mission (1 to 10)", mission));
            o.mission = static_cast<int>(n);
        }
        if (given("--data-dir")) {
            if (dataDir.empty())
                fail("--data-dir: the folder name is empty");
            o.dataDir = dataDir;
        }
        if (given("--lang"))
            o.language = parseLanguage(lang);
        if (given("--today")) {
            // The date alone: the game's own day count starts from it, a time of day would be lost.
            o.today = progression::parseDateText(today);
            if (!o.today)
                fail(fmt::format("--today: '{}' is not a date (YYYY-MM-DD)", today));
        }
        if (given("--seed"))
            o.seed = parseCount("--seed", seed);
        if (given("--seconds"))
            o.seconds = parseSeconds("--seconds", seconds);
        if (given("--frames"))
            o.frames = parseCount("--frames", frames);
        if (given("--report")) {
            checkWritable("--report", report);
            o.reportFile = report;
        }
        if (given("--screenshot")) {
            checkWritable("--screenshot", screenshot);
            o.screenshotFile = screenshot;
            // at was given here, because the pair check above refused --screenshot without --at.
            o.screenshotAt = parseSeconds("--at", at);
        }
        // level is needed only to test the name; the options carry the name itself.
        spdlog::level::level_enum level;
        if (!platform::parseLogLevel(logLevel, level))
            fail(fmt::format("--log-level: unknown level '{}' (trace, debug, info, warning, error, off)",
                             logLevel));
        o.logLevel = logLevel;
        if (given("--log-file")) {
            checkWritable("--log-file", logFile);
            o.logFile = logFile;
        }
        if (given("--window"))
            parseWindow(window, o.windowWidth, o.windowHeight);
        if (given("--reminders")) {
            if (reminders != "on" && reminders != "off")
                fail(fmt::format("--reminders: '{}' is neither on nor off", reminders));
            o.reminders = reminders == "on";
        }
        if (given("--fixed-frame"))
            o.fixedFrame = parseFrameSeconds(fixedFrame);
        // Has to come after --fixed-frame, whose value it compares. The comparison is exact, so
        // 1/60 passes and 0.0167 does not; without --fixed-frame the headless frame length is
        // filled in.
        if (given("--record")) {
            if (o.headless || given("--input"))
                fail("--record writes what a person does in the window; it cannot be used with --headless "
                     "or --input");
            checkWritable("--record", record);
            o.recordFile = record;
            // The headless host's frame: a recording replays frame by frame.
            if (o.fixedFrame && *o.fixedFrame != HeadlessHost::kFrameSeconds)
                fail("--record plays in the headless host's frames; --fixed-frame can only be 1/60 with it");
            o.fixedFrame = HeadlessHost::kFrameSeconds;
        }
        // Runs whether or not --content was given, so a start that finds no content folder ends
        // here with an error.
        o.contentDir = resolveContentDir(given("--content"), content);
        if (given("--input")) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(input, ec))
                fail(fmt::format("--input: cannot read {}", input));
            o.inputScript = input;
        }
        if (o.autoplay && given("--input"))
            fail("--autoplay and --input both give the input; give one");
        if (o.autoplay && given("--record"))
            fail("--autoplay plays headless; --record records a person in the window");
        if (given("--autoplay-log")) {
            if (!o.autoplay)
                fail("--autoplay-log needs --autoplay");
            checkWritable("--autoplay-log", autoplayLog);
            o.autoplayLog = autoplayLog;
        }
        if (given("--state")) {
            // Parsed only to see that the name is a state; the text is what is kept.
            battle::GameStatus parsed{};
            if (!battle::parseEnum(state, parsed))
                fail(fmt::format("--state: '{}' is not a state of the battle", state));
            o.startState = state;
        }
        if (services::AdProfile profile{}; !services::parseAdProfile(ads, profile))
            fail(fmt::format("--ads: unknown profile '{}' (fill, nofill, slow, fail-show, fail-load, click)",
                             ads));
        o.ads = ads;
        if (o.duel && given("--state"))
            fail("--duel and --state both choose where the battle starts; give one");
        if (given("--report-objects") && !given("--report"))
            fail("--report-objects needs --report FILE.json");
        // Comes after --scene is stored, so that an explicit one wins: --mission 3 alone starts in
        // Level1, while with --scene the named scene stays. With none of these flags the scene is
        // left empty.
        if (o.scene.empty() && (o.mission || o.duel || given("--state")))
            o.scene = kBattleScene;
    } catch (const BadArgument& bad) {
        // The half-filled options are dropped: result.options is not set on this path.
        result.action = CommandAction::Error;
        result.text = platform::printable(bad.text, kMessageBytes);
        return result;
    }
    result.options = std::move(o);
    return result;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name; with argc 0 or 1 the list is empty.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

} // namespace host
