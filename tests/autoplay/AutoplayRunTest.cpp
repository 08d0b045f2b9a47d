// The autoplayer through the real binary: the records of a mission lost once and then won, and the
// input it gave, which played back as a script gives the same run.

#include "platform/store/SettingsStore.h"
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
    fs::create_directories(data);
    platform::SettingsStore::OpenResult result{};
    std::string message;
    auto store = platform::SettingsStore::open(data, result, message);
    EXPECT_TRUE(store) << message;
    if (store) {
        store->setInt("playerCommonBombs", 1);
        EXPECT_TRUE(store->save());
    }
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
        if (missions.size() != 2u) {
            ADD_FAILURE() << missions.dump();
            continue;
        }
        const json& m1 = missions[0];
        EXPECT_EQ(m1["mission"], 1);
        EXPECT_EQ(m1["tries"], 2) << "the lost try and the won one";
        EXPECT_EQ(m1["completed"], true);
        EXPECT_GT(m1["turns"].get<int>(), 1);
        // The pay is read after the win's panel and advert: the store as mission 2 found it.
        EXPECT_EQ(m1["score"], r["inventory"]["playerScore"]);
        EXPECT_EQ(m1["money"], r["inventory"]["playerMoney"]);
        EXPECT_GT(m1["money"].get<int>(), 200) << "the completion's 200 and the watched advert's 50";
        EXPECT_EQ(m1["bonus"], r["inventory"].value("mission1Reward", 0) == 1);
        const json& m2 = missions[1];
        EXPECT_EQ(m2["mission"], 2);
        EXPECT_EQ(m2["tries"], 1);
        EXPECT_EQ(m2["completed"], false);
        // Every battle's game time is someone's, the lost try's too.
        EXPECT_NEAR(m1["gameSeconds"].get<double>() + m2["gameSeconds"].get<double>(),
                    r["gameTime"].get<double>(), 0.5);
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
