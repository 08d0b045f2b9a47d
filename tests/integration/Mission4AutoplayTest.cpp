// Mission 4 played by the autoplayer through the real binary, arriving as the campaign does: the
// score of the first three missions (so new ranks' prompts stop the waves), a little money, and no
// lightning, so the gun and the missiles must hold all three waves. It wins in one try with the
// bonus, and the advert's reward panel is closed so the reload goes on into mission 5.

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

TEST(Mission4AutoplayTest, HoldsTheThreeWavesWithTheBonusAndGoesOnToMission5) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    ASSERT_TRUE(testing_support::seedStore(data, {{{"currentMission", 4},
                                                   {"unlockedMissions", 4},
                                                   {"mission2Reward", 1},
                                                   {"playerScore", 2000},
                                                   {"playerMoney", 100}},
                                                  {}}));
    const fs::path report = dir.path() / "report.json";
    const auto run = runSkyturn({"--headless", "--autoplay", "--mission", "4", "--seed", "3", "--seconds",
                                 "380", "--data-dir", data.string(), "--report", report.string()},
                                dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = readReport(report);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["inventory"]["mission4Reward"], 1);
    EXPECT_EQ(r["inventory"]["currentMission"], 5);
    EXPECT_LE(r["mission4"]["M4BulletsUsedForBonus"].get<int>(), 200); // kept over the three waves
    EXPECT_GE(r["scenesVisited"].size(), 4u) << "three waves and mission 5: " << r["scenesVisited"].dump();
    const json& m4 = r["autoplay"]["missions"][0];
    EXPECT_EQ(m4["mission"], 4);
    EXPECT_EQ(m4["completed"], true);
    EXPECT_EQ(m4["tries"], 1) << "the waves' reloads belong to one try";
}

} // namespace
