// The autoplayer wins the missions fought against enemy aircraft through the real binary, from the
// store a player arriving there would have, with the bonus: one plane downs the three over the
// gorge and shoots the barrel (5); the convoy's air cover falls before the first tank (6); the four
// helicopters come down with both planes home (9); the enemy base's coordinates are carried onto
// the runway, which ends the campaign on the credits (10).

#include "platform/store/SettingsStore.h"
#include "support/SeededStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Case {
    int mission;
    int seed;
    std::map<std::string, int> store;
    std::map<std::string, std::string> texts;
    int unlockedAfter; // "unlockedMissions" at least, once it is won (the autoplayer plays on)
    bool credits;      // the campaign's end is reached
};

TEST(AutoplayDogfightTest, WinsWithTheBonusFromTheStoreItArrivesWith) {
    const Case cases[] = {
        {5, 3, {{"playerBullets", 20}}, {}, 6, false},
        {6, 5, {{"playerCommonBombs", 3}, {"playerTeplo", 1}, {"unlockedMissions", 6}}, {}, 7, false},
        // No heat traps for the helicopters: the tactics alone keep both planes whole.
        {9,
         3,
         {{"playerBullets", 20}, {"playerCommonBombs", 2}, {"unlockedMissions", 9}, {"playerScore", 39500}},
         {{"playerRank", "Marshal of the squad \"Gods of Wingstorm!\""}},
         10,
         false},
        {10,
         7,
         {{"playerScore", 8000},
          {"playerMoney", 1000},
          {"playerTeplo", 5},
          {"playerBullets", 20},
          {"playerCommonBombs", 5},
          {"currentMission", 10},
          {"unlockedMissions", 10}},
         {{"playerRank", "Corporal"}},
         10,
         true},
    };
    const testing_support::TempDir dir;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(c.mission);
        const fs::path data = dir.path() / name;
        ASSERT_TRUE(testing_support::seedStore(
            data, {{c.store.begin(), c.store.end()}, {c.texts.begin(), c.texts.end()}}));
        const fs::path report = dir.path() / (name + ".json");
        const auto run =
            testing_support::runSkyturn({"--headless", "--autoplay", "--mission", std::to_string(c.mission),
                                         "--seed", std::to_string(c.seed), "--seconds", "420", "--data-dir",
                                         data.string(), "--report", report.string()},
                                        dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto r = testing_support::readReport(report);
        ASSERT_FALSE(r["autoplay"]["missions"].empty()) << name;
        EXPECT_EQ(r["autoplay"]["missions"][0]["mission"], c.mission);
        EXPECT_EQ(r["autoplay"]["missions"][0]["completed"], true) << name;
        EXPECT_EQ(r["autoplay"]["missions"][0]["tries"], 1) << name;
        EXPECT_EQ(r["autoplay"]["credits"], c.credits) << name;
        if (c.credits) {
            EXPECT_EQ(r["gameStatus"]["name"], "MISSION10_TITRI_Continue");
        }
        platform::SettingsStore::OpenResult result{};
        std::string message;
        auto store = platform::SettingsStore::open(data, result, message);
        ASSERT_TRUE(store) << message;
        const std::string reward = "mission" + std::to_string(c.mission) + "Reward";
        EXPECT_EQ(store->getInt(reward, 0), 1) << name;
        EXPECT_GE(store->getInt("unlockedMissions", 0), c.unlockedAfter) << name;
    }
}

} // namespace
