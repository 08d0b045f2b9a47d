// The autoplayer wins missions 2, 7 and 8 headless from a player's store, with each mission's bonus:
// the searches well inside their three minutes, the plant with one plane.

#include "platform/store/SettingsStore.h"
#include "support/SeededStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(BarrelsAndPlantRunTest, EachMissionIsWonWithItsBonus) {
    struct Case {
        int mission;
        int seconds; // the win, its panel and the reload into the next mission's intro
    };
    for (const Case c : {Case{2, 15}, Case{7, 15}, Case{8, 150}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        testing_support::TempDir dir;
        const fs::path data = dir.path() / "data", report = dir.path() / "report.json";
        // The top rank already: no rank prompt interrupts the play.
        ASSERT_TRUE(testing_support::seedStore(
            data,
            {{{"playerScore", 39500}, {"playerBullets", 20}, {"playerCommonBombs", 4}, {"playerTeplo", 3}},
             {{"playerRank", "Marshal of the squad \"Gods of Wingstorm!\""}}}));
        const testing_support::Outcome run =
            testing_support::runSkyturn({"--headless", "--autoplay", "--mission", std::to_string(c.mission),
                                         "--seed", "3", "--seconds", std::to_string(c.seconds), "--lang",
                                         "en", "--data-dir", data.string(), "--report", report.string()},
                                        dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json r = testing_support::readReport(report);
        const std::string reward = "mission" + std::to_string(c.mission) + "Reward";
        EXPECT_EQ(r["inventory"].value(reward, 0), 1) << r["inventory"].dump();
        EXPECT_EQ(r["inventory"].value("currentMission", 0), c.mission + 1);
        const nlohmann::json& played = r["autoplay"]["missions"];
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played[0]["mission"], c.mission);
        EXPECT_EQ(played[0]["tries"], 1);
        EXPECT_TRUE(played[0]["completed"].get<bool>());
    }
}

} // namespace
