// The autoplayer's players for the two town missions, through the real binary with --autoplay: the
// jeep of mission 1 bombed early enough for the bonus, and the two tanks of mission 3 stopped before
// either building falls, also for a seed whose tanks take their turns unevenly.

#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/SeededStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using nlohmann::json;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The report of one autoplayed battle of `mission`, from a store holding `stored` (what a player
// brings from the missions before; a rank, so that no promotion message stops the battle). `played`:
// the input the autoplayer gave, as its log has it.
json autoplay(int mission, int seed, const std::vector<std::pair<std::string_view, int>>& stored,
              std::string* played = nullptr) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    testing_support::StoredKeys keys{{}, {{std::string(progression::kPlayerRank), "Recruit"}}};
    for (const auto& [key, value] : stored)
        keys.numbers.emplace_back(key, value);
    if (!testing_support::seedStore(data, keys))
        return {};
    const fs::path report = dir.path() / "r.json";
    const fs::path log = dir.path() / "played.jsonl";
    const auto run = testing_support::runSkyturn(
        {"--headless", "--autoplay", "--mission", std::to_string(mission), "--seed", std::to_string(seed),
         "--seconds", "300", "--lang", "en", "--data-dir", data.string(), "--report", report.string(),
         "--autoplay-log", log.string()},
        dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (played) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        *played = text.str();
    }
    return testing_support::readReport(report);
}

const json* record(const json& report, int mission) {
    for (const json& m : report["autoplay"]["missions"])
        if (m["mission"] == mission)
            return &m;
    return nullptr;
}

TEST(TownMissionsTest, TheJeepIsBombedOnTheFourthFlightForTheBonus) {
    std::string played;
    const json r =
        autoplay(1, 3, {{progression::kPlayerCommonBombs, 2}, {progression::kPlayerScore, 1000}}, &played);
    const json* m = record(r, 1);
    ASSERT_TRUE(m) << r.dump();
    EXPECT_EQ((*m)["completed"], true);
    EXPECT_EQ((*m)["tries"], 1);
    EXPECT_EQ(r["inventory"].value("mission1Reward", 0), 1) << "at most three flights ended before the hit";
    // The run goes on into the next missions: count the bombs dropped before mission 2's briefing.
    const std::string mission1 = played.substr(0, played.find("INTRO_MISSION2"));
    int bombs = 0;
    for (auto at = mission1.find("buttonBombThrower"); at != std::string::npos;
         at = mission1.find("buttonBombThrower", at + 1))
        ++bombs;
    EXPECT_EQ(bombs, 1) << "one bomb, no miss";
}

TEST(TownMissionsTest, BothTanksAreStoppedBeforeTheirBuildingsFall) {
    // Seed 8: the second tank takes the first four turns and reaches the house first.
    for (const int seed : {1, 8}) {
        SCOPED_TRACE(seed);
        const json r =
            autoplay(3, seed, {{progression::kPlayerCommonBombs, 4}, {progression::kPlayerScore, 1000}});
        const json* m = record(r, 3);
        ASSERT_TRUE(m) << r.dump();
        EXPECT_EQ((*m)["completed"], true) << r["gameStatus"].dump();
        EXPECT_EQ((*m)["tries"], 1);
        EXPECT_EQ(r["inventory"].value("playerCommonBombs", -1), 2) << "a bomb a tank";
    }
}

} // namespace
