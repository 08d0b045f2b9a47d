// The command line: what a good argument list becomes, and the one line every bad one gets.

#include "host/CommandLine.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using host::CommandAction;
using host::Options;
using host::parseCommandLine;
using testing_support::TempDir;

namespace {

// Feeds argument lists to parseCommandLine and checks the action, options or text that come back;
// no game is started. Two tables cover accepted and refused lists, and two smaller tests cover
// help, version and the source of the content folder. The fixture takes SKYTURN_CONTENT out of the
// environment before each test and puts it back afterwards, so a test that sets the variable needs
// no cleanup of its own. Paths come from a temporary folder, which lets the parser's directory
// checks meet both a real folder and an absent one.
class CommandLineTest : public ::testing::Test {
protected:
    // The content folder may come from the environment; the cases below must not see the caller's.
    void SetUp() override {
        // getenv returns a pointer into the environment, so the value is copied into a string
        // before unsetenv can invalidate it.
        if (const char* env = std::getenv("SKYTURN_CONTENT"))
            savedContentEnv = env;
        unsetenv("SKYTURN_CONTENT");
    }
    // Also removes whatever the test itself put in the variable, because both branches overwrite
    // or unset it.
    void TearDown() override {
        if (savedContentEnv)
            setenv("SKYTURN_CONTENT", savedContentEnv->c_str(), 1);
        else
            unsetenv("SKYTURN_CONTENT");
    }
    // Only builds a path and creates nothing: in("r.json") has an existing parent folder, while
    // in("missing") names a folder that is not there.
    std::string in(const char* name) const { return (tmp.path() / name).string(); }

    TempDir tmp;
    // Stays without a value when the variable was not set, which keeps that apart from a variable
    // set to an empty string.
    std::optional<std::string> savedContentEnv;
};

TEST_F(CommandLineTest, GoodArgumentListsBecomeOptions) {
    struct Case {
        std::vector<std::string> args;
        // Each case checks just the options it is about; the lambdas that call in() or read tmp
        // capture the fixture through [&].
        std::function<void(const Options&)> check;
    };
    // Several rows sit at the edge of what is accepted and have a partner in the table of bad
    // lists: seed 18446744073709551615 is the largest 64-bit unsigned value and one more is
    // refused, and a fixed frame of 0.25 passes while 0.5 does not.
    const Case cases[] = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.scene, "") << "empty: the build list's first";
             // All four must test false when their flags are absent, so one assertion covers them
             // together.
             EXPECT_FALSE(o.seconds || o.frames || o.seed || o.today);
             EXPECT_EQ(o.logLevel, "info");
             EXPECT_EQ(o.windowWidth, 1280);
             EXPECT_EQ(o.windowHeight, 720);
             EXPECT_TRUE(o.reportFile.empty() && o.screenshotFile.empty() && o.logFile.empty());
             // With neither --content nor the variable present, the folder compiled into the build
             // is used.
             EXPECT_EQ(o.contentDir, std::filesystem::path(SKYTURN_CONTENT_DIR));
         }},
        {{"--headless",  "--scene",    "Level1",     "--seconds",   "10",      "--report",
          in("r.json"),  "--data-dir", in("data"),   "--seed",      "42",      "--lang",
          "RU",          "--today",    "2024-02-29", "--log-level", "warning", "--log-file",
          in("log.txt"), "--window",   "800x600",    "--fullscreen"},
         [&](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scene, "Level1");
             EXPECT_EQ(o.seconds, 10.0);
             EXPECT_EQ(o.reportFile, in("r.json"));
             EXPECT_EQ(o.dataDir, in("data")) << "the store makes its folder itself";
             EXPECT_EQ(o.seed, 42u);
             EXPECT_EQ(o.language, "ru") << "codes are lower case, as the environment gives them";
             // Must hold before the date is dereferenced below; 2024 is a leap year, so February
             // 29 is valid here, while the same day in 2025 is among the bad lists.
             ASSERT_TRUE(o.today);
             EXPECT_EQ(o.today->isoDate(), "2024-02-29");
             EXPECT_EQ(o.logLevel, "warning");
             EXPECT_EQ(o.logFile, in("log.txt"));
             EXPECT_EQ(o.windowWidth, 800);
             EXPECT_EQ(o.windowHeight, 600);
             EXPECT_TRUE(o.fullscreen);
         }},
        {{"--mission", "3"},
         [](const Options& o) {
             EXPECT_EQ(o.mission, 3);
             EXPECT_EQ(o.scene, "Level1") << "a mission without a scene is played in the battle";
         }},
        {{"--mission", "3", "--scene", "Intro"}, [](const Options& o) { EXPECT_EQ(o.scene, "Intro"); }},
        {{"--duel"}, [](const Options& o) { EXPECT_EQ(o.scene, "Level1"); }},
        {{"--state", "PLAYER_CHOOSING_PLANE_Begin"}, [](const Options& o) { EXPECT_EQ(o.scene, "Level1"); }},
        {{"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0u); }},
        {{"--seconds=0.1"}, [](const Options& o) { EXPECT_EQ(o.seconds, 0.1); }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
        {{"--screenshot", in("shot.png"), "--at", "2.5"},
         [&](const Options& o) {
             EXPECT_EQ(o.screenshotFile, in("shot.png"));
             EXPECT_EQ(o.screenshotAt, 2.5);
         }},
        {{"--content", tmp.path().string()}, [&](const Options& o) { EXPECT_EQ(o.contentDir, tmp.path()); }},
        // 1/60 is exactly the headless host's frame, so a desktop run can take the same steps.
        {{"--fixed-frame", "1/60"}, [](const Options& o) { EXPECT_EQ(o.fixedFrame, 1.0 / 60.0); }},
        {{"--fixed-frame", "0.25"}, [](const Options& o) { EXPECT_EQ(o.fixedFrame, 0.25); }},
        {{"--record", in("r.jsonl")},
         [&](const Options& o) {
             EXPECT_EQ(o.recordFile, in("r.jsonl"));
             // No --fixed-frame is given in this row, so --record alone sets the 1/60 step; the
             // bad lists show that 1/30 beside it is refused.
             EXPECT_EQ(o.fixedFrame, 1.0 / 60.0) << "a recording is made frame by frame";
         }},
        {{"--autoplay", "--autoplay-log", in("played.jsonl")},
         [&](const Options& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_EQ(o.autoplayLog, in("played.jsonl"));
             // Unlike --mission, --duel and --state, which select Level1 when no scene is named,
             // --autoplay leaves the scene empty.
             EXPECT_EQ(o.scene, "") << "the autoplayer starts where the game does";
         }},
    };
    for (const Case& c : cases) {
        // Prints the argument list with any failure below, including one raised inside the row's
        // check function.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto cl = parseCommandLine(c.args);
        // An unexpected refusal ends the whole test here, showing the parser's own message, since
        // the options would mean nothing to the check.
        ASSERT_EQ(cl.action, CommandAction::Run) << cl.text;
        c.check(cl.options);
    }
}

TEST_F(CommandLineTest, BadArgumentListsGiveOneLineSayingWhat) {
    // Never created, so a file path below it fails for its folder, while the temporary folder
    // around it does exist.
    const std::string missing = in("missing");
    const struct {
        std::vector<std::string> args;
        // Matched anywhere in the message. Some rows ask just for the flag's name, others also for
        // the quoted value, so that "10s" or "0x10" must be shown back to the user.
        std::string says; // part of the error line
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"Level1"}, "Level1"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "1", "--seconds", "2"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds: '-1'"},
        {{"--seconds", "nan"}, "--seconds: 'nan'"},
        {{"--seconds", "10s"}, "--seconds: '10s'"},
        {{"--seconds", "0x10"}, "--seconds: '0x10'"},
        {{"--frames", "1.5"}, "--frames: '1.5'"},
        {{"--frames", "-3"}, "--frames: '-3'"},
        {{"--seed", "-5"}, "--seed: '-5'"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames"},
        {{"--today", "2026-13-01"}, "--today: '2026-13-01'"},
        {{"--fixed-frame", "0"}, "--fixed-frame: '0' is not a frame length"},
        {{"--fixed-frame", "0.5"}, "--fixed-frame: '0.5' is not a frame length"},
        {{"--fixed-frame", "1/0"}, "--fixed-frame: '1/0' is not a frame length"},
        {{"--fixed-frame", "2/60"}, "--fixed-frame: '2/60' is not a number of seconds"},
        {{"--record", in("r.jsonl"), "--headless"}, "--record writes what a person does in the window"},
        {{"--record", missing + "/r.jsonl"}, "--record: directory"},
        {{"--record", in("r.jsonl"), "--fixed-frame", "1/30"}, "--fixed-frame can only be 1/60 with it"},
        {{"--autoplay", "--input", SKYTURN_SOURCE_DIR "/tests/integration/mission1_win.jsonl"},
         "--autoplay and --input both give the input"},
        {{"--autoplay-log", in("played.jsonl")}, "--autoplay-log needs --autoplay"},
        {{"--autoplay", "--autoplay-log", missing + "/played.jsonl"}, "--autoplay-log: directory " + missing},
        {{"--today", "2025-02-29"}, "--today: '2025-02-29'"},
        {{"--today", "2024-01-01T00:00"}, "--today: '2024-01-01T00:00' is not a date (YYYY-MM-DD)"},
        {{"--today", "2024-1-01"}, "--today: '2024-1-01'"},
        {{"--today", "2024-04-31"}, "--today: '2024-04-31'"},
        {{"--scene", "Level1\nLevel2"}, "--scene: 'Level1\\nLevel2' is not a scene"},
        {{"--window", "12"}, "--window: '12'"},
        {{"--window", "0x600"}, "--window: '0x600'"},
        {{"--window", "800x"}, "--window: '800x'"},
        {{"--window", "800x600x2"}, "--window: '800x600x2'"},
        {{"--lang", "r"}, "--lang: 'r'"},
        {{"--lang", "ru_RU"}, "--lang: 'ru_RU'"},
        {{"--log-level", "loud"}, "--log-level: unknown level 'loud'"},
        {{"--scene", "Level2"}, "--scene: 'Level2' is not a scene"},
        {{"--scene", ""}, "--scene"},
        {{"--at", "3"}, "--at needs --screenshot"},
        {{"--screenshot", in("s.png")}, "--screenshot needs --at"},
        {{"--screenshot", in("s.png"), "--at", "-1"}, "--at: '-1'"},
        {{"--screenshot", in("s.png"), "--at", "1", "--headless"}, "--headless"},
        {{"--screenshot", missing + "/s.png", "--at", "1"}, "--screenshot: directory " + missing},
        {{"--report", missing + "/r.json"}, "--report: directory " + missing + " does not exist"},
        {{"--report", tmp.path().string()}, "is a directory"},
        {{"--log-file", missing + "/log.txt"}, "--log-file: directory " + missing},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--content", missing}, "--content: directory " + missing},
        {{"--content", ""}, "--content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto cl = parseCommandLine(c.args);
        // A list that is wrongly accepted stops the test at this row, as there would be no error
        // text to examine.
        ASSERT_EQ(cl.action, CommandAction::Error);
        EXPECT_NE(cl.text.find(c.says), std::string::npos) << cl.text;
        // The scene name holding a real line break puts this rule to work: the message has to show
        // it as a backslash and an n, or the error would spread over two lines.
        EXPECT_EQ(cl.text.find('\n'), std::string::npos) << cl.text;
    }
}

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutRunning) {
    const auto help = parseCommandLine({"--help"});
    EXPECT_EQ(help.action, CommandAction::Help);
    // A sample of the flags, looked up as substrings, so the layout and wording of the help can
    // change freely.
    for (const char* flag :
         {"--headless", "--scene", "--seconds", "--frames", "--report", "--screenshot", "--window"})
        EXPECT_NE(help.text.find(flag), std::string::npos) << flag;

    // The version is answered before any value is checked.
    const auto version = parseCommandLine({"--version", "--seconds", "-1"});
    // The same "--seconds -1" is an error in the table of bad lists, so getting Version here shows
    // that --version wins over it.
    EXPECT_EQ(version.action, CommandAction::Version);
    // Compared whole, so the text carries no trailing line break.
    EXPECT_EQ(version.text, std::string("skyturn ") + SKYTURN_VERSION);
}

// Checks the order of precedence: the flag first, then the variable; the compiled-in default is
// covered by the empty list among the good cases.
TEST_F(CommandLineTest, ContentFolderComesFromFlagThenEnvironment) {
    // A second folder, distinct from tmp, so the resulting path tells which source was used.
    TempDir fromEnv;
    setenv("SKYTURN_CONTENT", fromEnv.path().c_str(), 1);
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{}).options.contentDir, fromEnv.path());
    // The variable is still set at this point, which is what makes this a test of the flag
    // winning.
    EXPECT_EQ(parseCommandLine({"--content", tmp.path().string()}).options.contentDir, tmp.path());

    // The final 1 lets setenv replace the value set above; without it the good folder would stay
    // and no error would come.
    setenv("SKYTURN_CONTENT", in("missing").c_str(), 1);
    const auto bad = parseCommandLine(std::vector<std::string>{});
    ASSERT_EQ(bad.action, CommandAction::Error);
    // No flag was typed in this call, so the message has to name the variable for the user to know
    // where the bad path came from.
    EXPECT_NE(bad.text.find("SKYTURN_CONTENT"), std::string::npos) << bad.text;
}

} // namespace
