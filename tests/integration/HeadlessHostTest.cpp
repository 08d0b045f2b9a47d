// The headless host and its report, in process and through the real skyturn binary: run lengths,
// the report's fields, exit codes and the one line a bad start prints.

#include "host/HeadlessHost.h"
#include "host/Report.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/SettingsStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

using namespace platform;
using host::HeadlessHost;
using host::Report;
using nlohmann::json;
using testing_support::Outcome;
using testing_support::readReport;
using testing_support::runSkyturn;
using testing_support::TempDir;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

// Checks the host at three levels: the frame loop in process, driven by a small counting
// component; the report, built from a test world and compared field by field; and the whole
// program, started as a child process and judged by its exit code, its output and the JSON report
// it writes. Each child run works in a temporary folder, so stored settings carry over only
// between runs given the same data folder. The component registry, the report's sections and the
// default logger are shared by the whole process, so a test that adds a section or a sink takes it
// out again.
struct QuitAfter : Component {
    static constexpr const char* typeName = "TestQuitAfter";
    static void reflect(TypeBuilder<QuitAfter>&) {}
    int quitAtUpdate = -1; // asks the engine to quit in this update; -1: never
    int updates = 0;
    int fixedSteps = 0;
    void update() override {
        // The count is raised before the comparison, so updates are numbered from 1: the default
        // -1 never matches, and 37 quits during the 37th update, which is itself counted.
        if (++updates == quitAtUpdate)
            engine().quit();
    }
    // Counted apart from updates because the two rates differ: 60 frames a second against 50 fixed
    // steps.
    void fixedUpdate() override { ++fixedSteps; }
};

// Rounding up has to forgive floating-point noise: a bare ceiling would turn 4.15 s into 250
// frames, while half a frame must still become 1. Zero seconds stays 0 frames, so it is the
// absence of a value, not a zero, that selects the default of 600.
TEST(HeadlessHostTest, FrameBudgetRoundsGameSecondsUpToWholeFrames) {
    const struct {
        std::optional<double> seconds;
        std::optional<std::uint64_t> frames;
        std::uint64_t expected;
    } cases[] = {
        // seconds, frames, expected frames
        {10.0, {}, 600},     {4.15, {}, 249},                    // 4.15 × 60 is a hair above 249 in doubles
        {1.0 / 60.0, {}, 1}, {0.5 / 60.0, {}, 1},                // part of a frame is a frame
        {0.0, {}, 0},        {{}, 7, 7},          {{}, {}, 600}, // neither: 10 s
    };
    for (const auto& c : cases) {
        host::Options o;
        o.seconds = c.seconds;
        o.frames = c.frames;
        // The fallback values appear only in the failure text: -1 s means the case gave no
        // seconds, and 0 stands for no frame count.
        EXPECT_EQ(HeadlessHost::frameBudget(o), c.expected)
            << c.seconds.value_or(-1) << " s, " << c.frames.value_or(0);
    }
}

TEST(HeadlessHostTest, RunsFixedFramesUntilTheBudgetOrTheGameQuits) {
    {
        TestWorld w;
        // The block below adds the same component without registering it again, because the
        // registry outlives this world.
        Registry::instance().add<QuitAfter>();
        auto& probe = w.scene().createObject("Probe").addComponent<QuitAfter>();
        const host::RunStats stats = HeadlessHost(*w.engine).run(600);
        EXPECT_EQ(stats.frames, 600u);
        EXPECT_EQ(w.engine->time().physicsSteps, 500u) << "10 s of 1/60 s frames is 500 steps of 0.02 s";
        EXPECT_EQ(probe.fixedSteps, 500);
        EXPECT_EQ(probe.updates, 600);
        // 1/60 s has no exact binary value, so a time built up over 600 frames is compared with a
        // tolerance.
        EXPECT_NEAR(w.engine->time().time, 10.0, 1e-4);
        EXPECT_GT(stats.wallSeconds, 0.0);
    }
    {
        TestWorld w;
        auto& probe = w.scene().createObject("Probe").addComponent<QuitAfter>();
        // Far inside the budget of 600, so only the quit can end this run; the expected 37 also
        // shows that the quitting frame is counted.
        probe.quitAtUpdate = 37;
        EXPECT_EQ(HeadlessHost(*w.engine).run(600).frames, 37u) << "no frame after the one that quit";
    }
}

// Removes the sections a test added, whatever happens in it: the registry is process-wide.
struct SectionsAdded {
    std::vector<std::string> names;
    // A destructor also runs when an ASSERT leaves the test early, which plain calls at the end of
    // the test would not.
    ~SectionsAdded() {
        for (const auto& n : names)
            Report::removeSection(n);
    }
};

// The store is saved once and then changed without saving, so that the file and memory disagree
// when the report is built. The saved values must appear under "inventory" and the later
// differences under "unsaved".
TEST(ReportTest, HoldsTheRunTheStoreAndTheGameSections) {
    TestWorld w;
    w.scene().setName("Level1");
    w.store().setInt("money", 250);
    w.store().setString("lastDay", "2026-01-05");
    w.store().setInt("gone", 1);
    // From here the file holds money 250, the last day and gone 1; nothing below saves again.
    ASSERT_TRUE(w.store().save());
    // Changes the file does not hold yet: the report keeps them apart from what is stored.
    w.store().setInt("money", 300);
    // A key the file has never held: it must appear under "unsaved" and stay out of "inventory".
    w.store().setInt("unsavedOnly", 7);
    // A deletion has no new value to show, so "unsaved" gives the key as null while "inventory"
    // still has the stored 1.
    w.store().deleteKey("gone");
    w.run(1.0);

    // Set up before the sections are added, so they are removed however the test ends. "frames" is
    // not listed because the report refuses that section.
    SectionsAdded added{{"gameStatus", "broken"}};
    // The callback gets the engine when the report is built, so it reads the state of that moment:
    // here the scene name set above.
    Report::addSection("gameStatus", [](Engine& e) {
        return json{{"number", 101}, {"scene", e.activeSceneName()}};
    });
    // One failing section must not cost the whole report: its field becomes null and the reason
    // goes to the log.
    Report::addSection("broken", [](Engine&) -> json { throw std::runtime_error("no director"); });
    // Clashes on purpose with a field the host writes itself; the host's 60 must win over this -1,
    // and the refusal is logged.
    Report::addSection("frames", [](Engine&) { return json(-1); });

    // Filled in by hand, so the expected log counts 1 and 2 come from this summary and not from
    // what the test really logs.
    host::RunSummary run;
    run.frames = 60;
    run.wallSeconds = 0.25;
    // This is 2^53 - 1, so the check covers a seed far beyond 32 bits and reads it back as an
    // unsigned 64-bit integer.
    run.seed = 9007199254740991u;
    run.warnings = 1;
    run.errors = 2;
    const json r = Report::build(*w.engine, run);

    EXPECT_EQ(r["scene"], "Level1");
    EXPECT_EQ(r["frames"], 60) << "the host's own field is not hidden by a section";
    // One second of game time in steps of 0.02 s is 50 steps.
    EXPECT_EQ(r["physicsSteps"], 50);
    EXPECT_NEAR(r["gameTime"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(r["wallSeconds"], 0.25);
    EXPECT_EQ(r["seed"].get<std::uint64_t>(), 9007199254740991u);
    EXPECT_EQ(r["exitCode"], 0);
    EXPECT_EQ(r["inventory"], (json{{"money", 250}, {"lastDay", "2026-01-05"}, {"gone", 1}}));
    EXPECT_EQ(r["unsaved"], (json{{"money", 300}, {"unsavedOnly", 7}, {"gone", nullptr}}));
    EXPECT_EQ(r["store"]["saving"], "ok");
    EXPECT_EQ(r["log"], (json{{"warnings", 1}, {"errors", 2}}));
    EXPECT_EQ(r["gameStatus"], (json{{"number", 101}, {"scene", "Level1"}}));
    EXPECT_TRUE(r.contains("broken") && r["broken"].is_null());
    EXPECT_TRUE(w.log.contains("HOST: report section 'broken' failed: no director"));
    EXPECT_TRUE(w.log.contains("HOST: report section 'frames' refused"));

    TempDir dir;
    std::string error;
    ASSERT_TRUE(Report::write(dir.path() / "r.json", r, error)) << error;
    std::ifstream in(dir.path() / "r.json");
    // Reading the file back must give an equal document, so nothing is lost between building and
    // writing.
    EXPECT_EQ(json::parse(in), r);
    // The parent folder does not exist. Writing must fail instead of creating it, and the error
    // must name the path.
    EXPECT_FALSE(Report::write(dir.path() / "missing" / "r.json", r, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A menu: a panel on screen with a title and two buttons whose captions share a name, a hidden
// settings panel, and labels that show nothing.
TEST(ReportTest, NamesTheScenesTheTimeScaleTheMixersAndWhatIsOnScreen) {
    // Declared before the world that reads from it, so the folder is deleted only after the world
    // is gone.
    TempDir content;
    fs::create_directories(content.path() / "scenes");
    // Doubled braces are literal braces to fmt. The extra text is pasted in right after the text
    // value, inside the Text component, so it has to begin with its own comma.
    const auto text = [](const char* name, const char* value, const char* extra = "") {
        return fmt::format(
            R"({{"name": "{}", "components": [{{"type": "UiRect"}}, {{"type": "Text", "text": "{}"{}}}]}})",
            name, value, extra);
    };
    // Both buttons call their caption object "Text"; that repeated name is what forces the report
    // to write full paths.
    const auto button = [&](const char* name, const char* caption) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "UiRect"}}, {{"type": "Image"}},
            {{"type": "Button"}}], "children": [{}]}})",
                           name, text("Text", caption));
    };
    // The placeholders fill in order: the first five children go to the visible main panel and the
    // sixth, textVolume, to the inactive settings panel. The stream is a temporary, closed at the
    // end of the statement, so the file is complete before a scene is loaded.
    std::ofstream(content.path() / "scenes" / "Intro.json") << fmt::format(
        R"({{"scene": "Intro", "objects": [{{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
            {{"name": "panelMainMenu", "components": [{{"type": "UiRect"}}], "children": [{}, {}, {}, {}, {}]}},
            {{"name": "panelSettings", "active": false, "components": [{{"type": "UiRect"}}],
              "children": [{}]}}]}}]}})",
        text("textTitle", "Skyturn"), button("buttonPlay", "Play"), button("buttonQuit", "Quit"),
        text("textEmpty", ""), text("textClear", "gone", R"(, "color": [1, 1, 1, 0])"),
        text("textVolume", "Music"));
    // An empty scene is enough here: it only has to be visited first, so that the list of visited
    // scenes has an order to check.
    std::ofstream(content.path() / "scenes" / "Prelude.json") << R"({"scene": "Prelude", "objects": []})";

    TestWorld w(content.path());
    std::vector<std::string> errors;
    for (const char* scene : {"Prelude", "Intro"})
        ASSERT_TRUE(w.engine->loadSceneNow(scene, errors)) << errors.front();
    w.engine->time().timeScale = 0.2f;
    // -12.5 and -80 are exact in binary, so the mixers can be compared with plain equality below;
    // the time scale 0.2 is not and needs a float comparison.
    w.engine->audio().mixer("Music")->setFloat("MyVolume", -12.5f);
    w.engine->audio().mixer("Sounds")->setFloat("MyVolume", -80.0f);
    w.run(0.1);

    const json r = Report::build(*w.engine, host::RunSummary{});
    EXPECT_EQ(r["scene"], "Intro");
    EXPECT_EQ(r["scenesVisited"], json::array({"Prelude", "Intro"}));
    EXPECT_FLOAT_EQ(r["timeScale"].get<float>(), 0.2f);
    EXPECT_EQ(r["uiPanels"], json::array({"panelMainMenu"})) << "the hidden settings panel is not on screen";
    EXPECT_EQ(r["labels"], (json{{"textTitle", "Skyturn"},
                                 {"Canvas/panelMainMenu/buttonPlay/Text", "Play"},
                                 {"Canvas/panelMainMenu/buttonQuit/Text", "Quit"}}))
        << "a repeated name is written with its path; empty, transparent and hidden labels are left out";
    EXPECT_EQ(r["mixers"], (json{{"Music", {{"MyVolume", -12.5f}}}, {"Sounds", {{"MyVolume", -80.0f}}}}));
    EXPECT_TRUE(w.log.contains("ENGINE: scene Prelude loaded"));
    EXPECT_TRUE(w.log.contains("ENGINE: scene Intro loaded"));
}

// Info is not counted, the two warnings give 2, and error and critical both count as errors, which
// also gives 2.
TEST(ReportTest, LogCounterCountsWarningsAndErrors) {
    LogCapture capture; // lets every level through to the sinks
    auto counter = std::make_shared<host::LogCounter>();
    // A reference to the default logger's own list, so the changes below take effect on the logger
    // itself.
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.push_back(counter);
    spdlog::info("TEST: info");
    spdlog::warn("TEST: warning");
    spdlog::warn("TEST: warning");
    spdlog::error("TEST: error");
    spdlog::critical("TEST: critical");
    // The logger is shared by the process; a counter left in it would go on counting the messages
    // of later tests.
    sinks.erase(std::find(sinks.begin(), sinks.end(), counter));
    EXPECT_EQ(counter->warnings(), 2u);
    EXPECT_EQ(counter->errors(), 2u);
}

// ---- the real binary --------------------------------------------------------------------------------

TEST(SkyturnRunTest, Level1RunsTenGameSecondsHeadless) {
    TempDir dir;
    const fs::path report = dir.path() / "r.json";
    const Outcome run = runSkyturn({"--headless", "--scene", "Level1", "--seconds", "10", "--report",
                                    report.string(), "--data-dir", (dir.path() / "data").string()},
                                   dir.path());
    // Stops here on failure, since a failed run may have left no report to read; the child's error
    // output explains why.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["scene"], "Level1");
    EXPECT_EQ(r["frames"], 600);
    EXPECT_EQ(r["physicsSteps"], 500);
    EXPECT_EQ(r["exitCode"], 0);
}

// No scene is named on the command line, so the run also shows which scene the program opens by
// itself.
TEST(SkyturnRunTest, StartsInTheFirstSceneWithTheGivenSeedAndReportsTheStore) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        // The store lives in its own scope so that it is closed before the binary starts: a data
        // folder still held by another process makes the binary exit with 3.
        SettingsStore::OpenResult result{};
        std::string message;
        auto store = SettingsStore::open(data, result, message);
        ASSERT_TRUE(store) << message;
        store->setString("hostTestMarker", "kept");
        ASSERT_TRUE(store->save());
    }
    const fs::path report = dir.path() / "r.json";
    const Outcome run = runSkyturn({"--headless", "--frames", "30", "--seed", "99", "--report",
                                    report.string(), "--data-dir", data.string()},
                                   dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["scene"], "Intro");
    EXPECT_EQ(r["frames"], 30);
    // The menu runs in slow motion: 30 frames of 1/60 s at a time scale of 0.2 are 0.1 s of game
    // time, 5 steps of 0.02 s.
    EXPECT_EQ(r["physicsSteps"], 5);
    EXPECT_EQ(r["seed"], 99);
    // The empty default turns a missing key into a failed comparison instead of an exception.
    EXPECT_EQ(r["inventory"].value("hostTestMarker", ""), "kept");
    EXPECT_FALSE(r["inventory"].contains("currentMission")) << "opening the menu writes no game";
    EXPECT_TRUE(r["log"].contains("warnings") && r["log"].contains("errors"));
}

TEST(SkyturnRunTest, BadStartsPrintOneLineAndExitTwo) {
    TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string missing = (dir.path() / "missing").string();
    const fs::path emptyContent = dir.path() / "content";
    fs::create_directories(emptyContent / "scenes");
    // Scripts that are wrong in their types or names fail when read, naming their line.
    const auto script = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // its path is handed on.
        std::ofstream(dir.path() / name) << text;
        return (dir.path() / name).string();
    };
    // In the touch script the event is due at 1 s but the run lasts one frame, so exit code 2
    // shows that the script is checked when read, not when played. Those cases also turn logging
    // off: the one line must reach the error output all the same.
    const std::vector<std::string> cases[] = {
        {"--bogus"},
        {"--headless", "--seconds", "-1"},
        {"--headless", "--report", missing + "/r.json"},
        {"--headless", "--log-file", missing + "/log.txt"},
        {"--headless", "--log-file", "/dev/full"}, // a log that takes no bytes
        {"--headless", "--scene", "Nowhere"},
        {"--headless", "--content", emptyContent.string()}, // no scene file to load
        {"--headless", "--log-level", "off", "--mission", "1", "--frames", "1", "--input",
         script("phase.jsonl", R"({"t": 1, "touch": [[10, 10]], "phase": null})")},
        {"--headless", "--log-level", "off", "--mission", "1", "--frames", "1", "--input",
         script("after.jsonl",
                "{\"t\": 0, \"key\": \"Escape\"}\n{\"after\": \"START_Begn\", \"key\": \"Escape\"}")},
    };
    // Taken by value because the data folder is appended to each case's arguments.
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        args.insert(args.end(), {"--data-dir", data});
        const Outcome run = runSkyturn(args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check.
        EXPECT_EQ(run.err.rfind("skyturn: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // The line has to give the actual reason for the bad start.
        EXPECT_EQ(run.err.find("internal error"), std::string::npos) << run.err;
    }
}

// The store stays open in this process until the test ends, so the child finds the folder in use.
// Its exit code 3 keeps this apart from the 2 of a bad start.
TEST(SkyturnRunTest, SecondCopyOnTheSameDataFolderExitsThree) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    SettingsStore::OpenResult result{};
    std::string message;
    auto held = SettingsStore::open(data, result, message); // this process is "the game already running"
    ASSERT_TRUE(held) << message;
    const Outcome run = runSkyturn({"--headless", "--frames", "1", "--data-dir", data.string()}, dir.path());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("skyturn: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(data.string()), std::string::npos) << "the message names the folder: " << run.err;
}

TEST(SkyturnRunTest, HelpAndVersionExitZero) {
    TempDir dir;
    const Outcome version = runSkyturn({"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("skyturn ") + SKYTURN_VERSION + "\n");
    const Outcome help = runSkyturn({"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
    // Help that was asked for is normal output, so nothing may go to the error stream.
    EXPECT_EQ(help.err, "");
}

// Needs a display (run the suite under xvfb-run to include it) and a build with the desktop host.
TEST(SkyturnRunTest, ScreenshotIsAPngOfTheWindow) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable can be set but empty, which counts as no display just like an unset one.
    if (!(x11 && *x11) && !(wayland && *wayland))
        GTEST_SKIP() << "no display";
    TempDir dir;
    const fs::path shot = dir.path() / "shot.png";
    const Outcome run = runSkyturn({"--screenshot", shot.string(), "--at", "0.5", "--window", "320x240",
                                    "--data-dir", (dir.path() / "data").string()},
                                   dir.path());
    // Both the code and the message must match before skipping; any other start that ends with 2
    // still fails below.
    if (run.exitCode == 2 && run.err.find("no desktop host") != std::string::npos)
        GTEST_SKIP() << "built without the desktop host";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(shot, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 320 x 240 x 3 is 230400 bytes, so the file must be larger than its raw RGB pixels; an
    // encoder that really compressed the image could fall below that. The size also keeps the
    // fixed offsets read below in range.
    ASSERT_GT(png.size(), 320u * 240u * 3u) << "every pixel is in the file";
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    // After the 8 signature bytes come 4 bytes of chunk length and then the chunk type, at 12 to
    // 15. A PNG must begin with IHDR, whose data starts with the width at 16 and the height at 20.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // PNG stores integers with the highest byte first: 320 is the bytes 0, 0, 1, 64, which is 256
    // + 64.
    const auto big = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(big(16), 320);
    EXPECT_EQ(big(20), 240);
}

} // namespace

namespace {

// An input script through the real binary: the tap and the drag land, and a bad event names its line.
TEST(SkyturnRunTest, InputScriptTapsAndDragsAndNamesTheLineOfABadEvent) {
    TempDir dir;
    const fs::path content = fs::path(SKYTURN_TEST_DATA_DIR) / "input-demo";
    const fs::path script = dir.path() / "play.jsonl";
    // One event to a line, since reports and errors refer to events by line number. The third is
    // due at 30 s in a run of 2 s, so it must be left over as pending.
    std::ofstream(script) << R"({"t": 0.2, "tap": "Box"})"
                             "\n"
                          << R"({"t": 0.5, "slider": "sliderRotate", "value": 40})"
                             "\n"
                          << R"({"t": 30, "tap": "Box"})"
                             "\n";
    const fs::path report = dir.path() / "r.json";
    const Outcome run = runSkyturn({"--scene", "Level1", "--content", content.string(), "--data-dir",
                                    (dir.path() / "d").string(), "--input", script.string(), "--seconds", "2",
                                    "--log-level", "debug", "--report", report.string()},
                                   dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No log file is given, so the debug log is read from the error output.
    EXPECT_NE(run.err.find("INPUT: line 1: tap 'Box' at"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("UI: 'sliderRotate' released at 40"), std::string::npos) << run.err;
    const json r = readReport(report);
    // The size is asserted first because the next check reads element 0.
    ASSERT_EQ(r["pendingInput"].size(), 1u);
    EXPECT_EQ(r["pendingInput"][0]["line"], 3);
    EXPECT_EQ(r["uiPanels"], json::array({"panelControl"}));

    // Opening the file again empties it, so only these two events remain. Both are well formed;
    // the second fails only when it is played and finds no such button.
    std::ofstream(script) << R"({"t": 0.2, "tap": "Box"})"
                             "\n"
                          << R"({"t": 0.3, "click": "buttonMissing"})"
                             "\n";
    const Outcome bad =
        runSkyturn({"--scene", "Level1", "--content", content.string(), "--data-dir",
                    (dir.path() / "d").string(), "--input", script.string(), "--seconds", "2"},
                   dir.path());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("play.jsonl:2: no visible control 'buttonMissing'"), std::string::npos) << bad.err;
}

} // namespace

namespace {

// The battle scene from an empty data folder: mission 1 is stored and its intro runs; the day after
// a day of play shows the gift and pauses the sound registry. A state without a handler yet is
// named once, not every step.
TEST(SkyturnRunTest, BattleStartsMissionOneAndGivesTheDailyGiftTheDayAfter) {
    TempDir dir;
    const std::string data = (dir.path() / "d").string();
    const fs::path report = dir.path() / "r.json";
    // Both days share this data folder and report path: the second run sees the date stored by the
    // first and overwrites its report.
    const std::vector<std::string> base{"--headless", "--scene", "Level1",   "--data-dir",   data,
                                        "--seconds",  "3",       "--report", report.string()};
    std::vector<std::string> first = base;
    // The date is passed in, so the change of day does not depend on the computer's clock.
    first.insert(first.end(), {"--today", "2026-12-23"});
    const Outcome run = runSkyturn(first, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    json r = readReport(report);
    EXPECT_EQ(r["inventory"]["currentMission"], 1);
    EXPECT_EQ(r["inventory"]["lastDatePlayed"], "2026-12-23");
    EXPECT_EQ(r["gameStatus"]["name"], "INTRO_MISSION1_Continue") << "mission 1's intro waits for its panel";
    EXPECT_EQ(r["soundRegistryEnabled"], true);
    EXPECT_EQ(std::count(r["uiPanels"].begin(), r["uiPanels"].end(), "panelGiftMoney100"), 0);

    // Mission 10 gets a data folder of its own, so it cannot disturb the progress and date that
    // the second day relies on.
    const std::vector<std::string> later{
        "--headless", "--scene", "Level1",    "--data-dir", (dir.path() / "m10").string(),
        "--seconds",  "3",       "--mission", "10"};
    // Every state now has its handler: the last mission's start names none as missing.
    const Outcome unbuilt = runSkyturn(later, dir.path());
    EXPECT_EQ(unbuilt.err.find("has no handler yet"), std::string::npos) << unbuilt.err;

    std::vector<std::string> nextDay = base;
    nextDay.insert(nextDay.end(), {"--today", "2026-12-24"});
    ASSERT_EQ(runSkyturn(nextDay, dir.path()).exitCode, 0);
    r = readReport(report);
    // Counted instead of comparing the whole list, since other panels may be on screen too.
    EXPECT_EQ(std::count(r["uiPanels"].begin(), r["uiPanels"].end(), "panelGiftMoney100"), 1)
        << r["uiPanels"];
    EXPECT_EQ(r["soundRegistryEnabled"], false);
    // The stored date has moved on to the second day.
    EXPECT_EQ(r["inventory"]["lastDatePlayed"], "2026-12-24");
}

} // namespace

namespace {

// --mission alone starts the battle; a scripted Escape opens the in-level menu there, as the key does
// on the desktop, and the report shows the menu, its texts, the stopped clock and the mixers.
TEST(SkyturnRunTest, MissionAloneStartsTheBattleWhereEscapeOpensTheLevelMenu) {
    TempDir dir;
    const fs::path script = dir.path() / "menu.jsonl";
    // The event names its scene as well as its time, so the key is meant for the battle.
    std::ofstream(script) << R"({"scene": "Level1", "t": 1.0, "key": "Escape"})"
                             "\n";
    const fs::path report = dir.path() / "r.json";
    const Outcome run =
        runSkyturn({"--headless", "--mission", "2", "--lang", "en", "--data-dir", (dir.path() / "d").string(),
                    "--input", script.string(), "--seconds", "2", "--report", report.string()},
                   dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Loaded at time zero, and the only scene visited: the start menu was not opened on the way.
    EXPECT_NE(run.err.find("ENGINE: scene Level1 loaded at 0.000 s"), std::string::npos) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["scenesVisited"], json::array({"Level1"}));
    EXPECT_EQ(r["inventory"]["currentMission"], 2);
    EXPECT_TRUE(r["pendingInput"].empty());
    // The run still ends although game time stands still, because its length is a budget of
    // frames: 2 s is 120 frames.
    EXPECT_EQ(r["timeScale"], 0.0) << "the menu stops the game";
    EXPECT_EQ(std::count(r["uiPanels"].begin(), r["uiPanels"].end(), "panelLevelMenu"), 1) << r["uiPanels"];
    EXPECT_FALSE(r["labels"].empty());
    EXPECT_TRUE(r["mixers"].contains("Music") && r["mixers"].contains("Sounds")) << r["mixers"];
}

// A whole player turn through the real binary: started at the player's turn, the script taps the
// plane, turns it by 60 and thrusts by 100, and the enemy's turn follows the flight.
TEST(SkyturnRunTest, AScriptedPlayerTurnEndsInTheEnemysTurn) {
    TempDir dir;
    const fs::path script = dir.path() / "turn.jsonl";
    // Each event waits for a state of the battle instead of a time, so the script does not depend
    // on how long the plane takes to turn.
    std::ofstream(script)
        << R"({"after": "PLAYER_CHOOSING_PLANE_Continue", "tap": "PlayerPlane1"})"
           "\n"
        << R"({"after": "PLAYER_SLIDERROTATE_MOVE_Begin", "slider": "sliderRotate", "value": 60})"
           "\n"
        << R"({"after": "PLAYER_SLIDERMOVE_MOVE_Begin", "slider": "sliderMove", "value": 100})"
           "\n";
    const fs::path report = dir.path() / "r.json";
    // Starting directly in the player's turn skips the mission's intro, which would otherwise wait
    // for its panel.
    const Outcome run = runSkyturn({"--scene", "Level1", "--data-dir", (dir.path() / "d").string(), "--state",
                                    "PLAYER_CHOOSING_PLANE_Begin", "--input", script.string(), "--seconds",
                                    "10", "--log-level", "debug", "--report", report.string()},
                                   dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["gameStatus"]["name"], "ENEMY_CHOOSING_AI_Begin") << run.err;
    EXPECT_TRUE(r["pendingInput"].empty());
    EXPECT_NE(run.err.find("Самолет пролетел дистанцию: "), std::string::npos);
    // The log goes to the error output here, so this checks that the whole turn logged no error.
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;

    // An unknown state name is refused as a bad start, with exit code 2 and a message that quotes
    // the name.
    const Outcome bad = runSkyturn({"--headless", "--state", "NO_SUCH_STATE"}, dir.path());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--state: 'NO_SUCH_STATE' is not a state of the battle"), std::string::npos);
}

} // namespace
