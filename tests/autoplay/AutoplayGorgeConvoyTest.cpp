// The autoplayer wins missions 5 and 6 through the real binary, from the store a player arriving
// there would have, with the bonus: one plane downs the three over the gorge and shoots the barrel,
// and the convoy's air cover falls before the first tank.

#include "platform/store/SettingsStore.h"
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
};

TEST(AutoplayGorgeConvoyTest, WinsWithTheBonusFromTheStoreItArrivesWith) {
    const Case cases[] = {
        {5, 3, {{"playerBullets", 20}}},
        {6, 5, {{"playerCommonBombs", 3}, {"playerTeplo", 1}, {"unlockedMissions", 6}}},
    };
    const testing_support::TempDir dir;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(c.mission);
        const fs::path data = dir.path() / name;
        fs::create_directories(data);
        platform::SettingsStore::OpenResult result{};
        std::string message;
        {
            auto store = platform::SettingsStore::open(data, result, message);
            ASSERT_TRUE(store) << message;
            for (const auto& [key, value] : c.store)
                store->setInt(key, value);
            ASSERT_TRUE(store->save());
        }
        const fs::path report = dir.path() / (name + ".json");
        const auto run =
            testing_support::runSkyturn({"--headless", "--autoplay", "--mission", std::to_string(c.mission),
                                         "--seed", std::to_string(c.seed), "--seconds", "400", "--data-dir",
                                         data.string(), "--report", report.string()},
                                        dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto r = testing_support::readReport(report);
        ASSERT_FALSE(r["autoplay"]["missions"].empty()) << name;
        EXPECT_EQ(r["autoplay"]["missions"][0]["mission"], c.mission);
        EXPECT_EQ(r["autoplay"]["missions"][0]["completed"], true) << name;
        EXPECT_EQ(r["autoplay"]["missions"][0]["tries"], 1) << name;
        auto store = platform::SettingsStore::open(data, result, message);
        ASSERT_TRUE(store) << message;
        const std::string reward = "mission" + std::to_string(c.mission) + "Reward";
        EXPECT_EQ(store->getInt(reward, 0), 1) << name;
        // The autoplayer goes on into the missions after: the next one is open at least.
        EXPECT_GE(store->getInt("unlockedMissions", 0), c.mission + 1) << name;
    }
}

} // namespace
