// The plane duel through the real binary: a seeded battle of two player planes against mission 5's
// three enemy planes, played by an input script. The player flies through an enemy's trail and the
// rocket downs that enemy; later an enemy flies through a player's trail and a heat trap saves the
// player. The same seed replays the battle exactly; another seed plays another battle.

#include "platform/store/SettingsStore.h"
#include "support/SeededStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using nlohmann::json;
using testing_support::readReport;
using testing_support::runSkyturn;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path kScript = fs::path(SKYTURN_CONTENT_DIR) / ".." / "tests" / "integration" / "duel.jsonl";

struct DuelRun {
    json report;
    std::string log;
};

// One duel in a fresh data folder whose store holds one heat trap, bought before the battle.
DuelRun playDuel(const TempDir& dir, const std::string& name, int seed) {
    const fs::path data = dir.path() / name;
    testing_support::seedStore(data, {{{"playerTeplo", 1}}, {}});
    const fs::path report = dir.path() / (name + ".json"), log = dir.path() / (name + ".log");
    const auto run =
        runSkyturn({"--headless", "--scene", "Level1", "--duel", "--seed", std::to_string(seed), "--seconds",
                    "150", "--input", kScript.string(), "--data-dir", data.string(), "--report",
                    report.string(), "--report-objects", "--log-level", "debug", "--log-file", log.string()},
                   dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {readReport(report), text.str()};
}

// Where a line first appears in the log; npos when it does not.
std::size_t at(const std::string& log, const std::string& line) {
    return log.find(line);
}

json objectNamed(const json& report, const std::string& name) {
    for (const json& o : report["objects"])
        if (o["name"] == name)
            return o;
    return nullptr;
}

// The report without what differs between two runs of the same battle (wall time).
json withoutWallTime(json report) {
    report.erase("wallSeconds");
    return report;
}

TEST(DuelTest, RocketDownsAnEnemyAndAHeatTrapSavesAPlayerPlane) {
    TempDir dir;
    const DuelRun duel = playDuel(dir, "seed1", 1);
    const json& r = duel.report;
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(r["pendingInput"].empty()) << r["pendingInput"].dump();

    // The player's second flight crosses the first enemy's trail: one rocket, one kill, paid once.
    const std::size_t playerIntoTrail =
        at(duel.log, "M5enemyPlane1: В мой trail влетел другой самолет - PlayerPlane1");
    ASSERT_NE(playerIntoTrail, std::string::npos) << duel.log;
    EXPECT_EQ(r["inventory"]["playerMoney"], 50);
    EXPECT_EQ(r["inventory"]["playerScore"], 200);
    const json enemies = r["EnemyCharecters"];
    EXPECT_EQ(std::count(enemies.begin(), enemies.end(), "M5enemyPlane1"), 0) << enemies.dump();
    EXPECT_EQ(enemies.size(), 2u);
    // The wreck lies on the terrain.
    const json wreck = objectNamed(r, "M5enemyPlane1");
    ASSERT_TRUE(wreck.is_object());
    EXPECT_LT(wreck["position"][1].get<float>(), 2.0f);

    // Later an enemy crosses the player's trail; the heat trap (bought before) blows the rocket up.
    const std::size_t enemyIntoTrail =
        at(duel.log, "PlayerPlane1: В мой trail попал вражеский самолет - M5enemyPlane3");
    ASSERT_NE(enemyIntoTrail, std::string::npos);
    EXPECT_LT(playerIntoTrail, enemyIntoTrail);
    EXPECT_LT(enemyIntoTrail, at(duel.log, "UI: 'buttonShootTeplo' clicked"));
    EXPECT_EQ(r["inventory"]["playerTeplo"], 0);
    EXPECT_EQ(r["PlayerCharecters"], json::array({"PlayerPlane1", "PlayerPlane2"}));
    EXPECT_EQ(objectNamed(r, "RocketRed1(Clone)"), nullptr) << "the rocket is gone";
    const json plane = objectNamed(r, "PlayerPlane1");
    EXPECT_FLOAT_EQ(plane["position"][1].get<float>(), 50.0f) << "the saved plane flies on at its height";
    // The battle goes on: the player's turn again.
    EXPECT_EQ(r["gameStatus"]["name"], "PLAYER_CHOOSING_PLANE_Continue");

    // The same seed replays the battle exactly; another seed makes the enemy decide otherwise.
    const DuelRun again = playDuel(dir, "seed1again", 1);
    EXPECT_EQ(withoutWallTime(again.report).dump(), withoutWallTime(r).dump());
    const DuelRun other = playDuel(dir, "seed2", 2);
    EXPECT_NE(withoutWallTime(other.report)["objects"].dump(), withoutWallTime(r)["objects"].dump());
}

} // namespace
