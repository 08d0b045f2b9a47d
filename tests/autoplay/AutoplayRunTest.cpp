// The autoplayer through the real binary: the records of a mission lost once and then won, and the
// input it gave, which played back as a script gives the same run.

#include "platform/store/SettingsStore.h"
#include "support/SeededStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::readReport;
using testing_support::runSkyturn;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A data folder whose store holds the bomb a player brings to mission 1.
fs::path dataWithABomb(const TempDir& dir, const std::string& name) {
    const fs::path data = dir.path() / name;
    testing_support::seedStore(data, {{{"playerCommonBombs", 1}}, {}});
    return data;
}

// Mission 1 starts on its failure panel: the autoplayer retries through the panel and the advert,
// wins the second try and goes on into mission 2. In both languages: their adverts come from
// different networks, and the rewarded one is told from the other by what its card says.
TEST(AutoplayRunTest, RecordsEveryTryAndItsInputReplaysToTheSameRun) {
    for (const std::string lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        TempDir dir;
        const std::vector<std::string> start{
            "--headless", "--mission", "1",      "--state", "MISSION_UNIVERSAL_FAILED_Begin", "--seed", "7",
            "--seconds",  "150",       "--lang", lang};
        const fs::path played = dir.path() / "played.jsonl", report = dir.path() / "autoplay.json";
        std::vector<std::string> args = start;
        args.insert(args.end(), {"--autoplay", "--autoplay-log", played.string(), "--data-dir",
                                 dataWithABomb(dir, "autoplay").string(), "--report", report.string()});
        const auto run = runSkyturn(args, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const json r = readReport(report);
        if (!r.contains("autoplay")) {
            ADD_FAILURE() << r.dump();
            continue;
        }
        const json& missions = r["autoplay"]["missions"];
        if (missions.empty()) {
            ADD_FAILURE() << r.dump();
            continue;
        }
        const json& m1 = missions[0];
        EXPECT_EQ(m1["mission"], 1);
        EXPECT_EQ(m1["tries"], 2) << "the lost try and the won one";
        EXPECT_EQ(m1["completed"], true);
        EXPECT_GT(m1["turns"].get<int>(), 1);
        // The pay is read after the win's panel, its advert and the reward panel: 350 score (and 500
        // for the bonus) and 200 money for the win, 50 for the advert watched to its end.
        EXPECT_EQ(m1["bonus"], r["inventory"].value("mission1Reward", 0) == 1);
        EXPECT_EQ(m1["score"], m1["bonus"] == true ? 850 : 350);
        EXPECT_EQ(m1["money"], 250);
        // Mission 2 follows, a try of its own; every battle's game time is some mission's, the lost
        // try's too.
        ASSERT_GE(missions.size(), 2u);
        EXPECT_EQ(missions[1]["mission"], 2);
        EXPECT_EQ(missions[1]["tries"], 1);
        double inBattles = 0;
        for (const json& m : missions)
            inBattles += m["gameSeconds"].get<double>();
        EXPECT_NEAR(inBattles, r["gameTime"].get<double>(), 0.5);
        EXPECT_EQ(r["autoplay"]["credits"], false);

        // The same start with the log as its input script.
        const fs::path replayed = dir.path() / "replay.json";
        args = start;
        args.insert(args.end(), {"--input", played.string(), "--data-dir",
                                 dataWithABomb(dir, "replay").string(), "--report", replayed.string()});
        const auto replay = runSkyturn(args, dir.path());
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        const json again = readReport(replayed);
        for (const char* key : {"worldHash", "inventory", "gameStatus", "scenesVisited", "frames"})
            EXPECT_EQ(again[key], r[key]) << key;
        EXPECT_EQ(again["pendingInput"], json::array());
    }
}

} // namespace
