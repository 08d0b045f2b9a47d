// A mission completion stores its reward and its progress together: a child process plays mission 3's
// completion on the real battle scene and is killed at its first file write, then at its second, and
// so on until it gets through. Every store the kills leave holds the mission before (nothing paid) or
// the mission after (paid once, mission advanced), never a reward without the mission.

#include "battle/Scene1Manager.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/FaultyVfs.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using battle::GameStatus;
using platform::SettingsStore;
namespace keys = progression;

struct Progress {
    int score, money, mission, unlocked, reward;
    friend bool operator==(const Progress&, const Progress&) = default;
};

void PrintTo(const Progress& p, std::ostream* os) {
    *os << "score " << p.score << ", money " << p.money << ", mission " << p.mission << ", unlocked "
        << p.unlocked << ", reward " << p.reward;
}

constexpr Progress kBefore{1000, 100, 3, 3, 0};
constexpr Progress kAfter{1000 + 350 + 500, 100 + 200, 4, 4, 1}; // with the bonus

std::unique_ptr<SettingsStore> openStore(const std::filesystem::path& dir) {
    SettingsStore::OpenResult result{};
    std::string message;
    return SettingsStore::open(dir, result, message);
}

Progress read(const SettingsStore& s) {
    return {s.getInt(keys::kPlayerScore), s.getInt(keys::kPlayerMoney), s.getInt(keys::kCurrentMission),
            s.getInt(keys::kUnlockedMissions), s.getInt(keys::missionRewardKey(3))};
}

// In the child: mission 3 up to its completion panel, then the panel's button with a kill armed at
// the n-th write. Exits 0 when nothing killed it.
[[noreturn]] void completeMissionThree(const std::filesystem::path& dir, int killAt) {
    testing_support::FaultyVfs disk;
    testing_support::TestWorld world;
    world.engine->setStore(openStore(dir));
    if (!world.engine->store())
        _exit(10);
    platform::Ref<battle::Scene1Manager> m = testing_support::startLevel1(world);
    if (!m)
        _exit(11);
    world.steps(3);
    m->M3bothPlanesWasChoosed = false; // the bonus holds
    m->gameStatus = GameStatus::MISSION3_COMPLETED_Begin;
    world.steps(1);
    testing_support::FaultyVfs::killAtWrite(killAt);
    m->gameStatus = GameStatus::MISSION3_COMPLETED_End;
    world.steps(1);
    _exit(m->gameStatus == GameStatus::MISSION_RELOADING ? 0 : 12);
}

TEST(MissionCompletionKillTest, AKillAtAnyWriteLeavesTheMissionBeforeOrAfterNeverHalf) {
    int killedBefore = 0, killedAfter = 0;
    bool finished = false;
    for (int killAt = 1; killAt <= 40 && !finished; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        testing_support::TempDir dir;
        {
            auto store = openStore(dir.path());
            ASSERT_TRUE(store);
            store->setInt(keys::kCurrentMission, kBefore.mission);
            store->setInt(keys::kUnlockedMissions, kBefore.unlocked);
            store->setInt(keys::kPlayerScore, kBefore.score);
            store->setInt(keys::kPlayerMoney, kBefore.money);
            store->setString(keys::kPlayerRank, "Sergeant");
            ASSERT_TRUE(store->save());
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            completeMissionThree(dir.path(), killAt);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the child failed on its own: status " << status;
        finished = !killed;

        auto store = openStore(dir.path());
        ASSERT_TRUE(store);
        const Progress found = read(*store);
        ASSERT_TRUE(found == kBefore || found == kAfter) << ::testing::PrintToString(found);
        if (killed)
            ++(found == kBefore ? killedBefore : killedAfter);
        else
            EXPECT_EQ(found, kAfter) << "a completion that was not killed is stored whole";
    }
    EXPECT_TRUE(finished) << "the completion never got through all its writes";
    EXPECT_GT(killedBefore, 0) << "no kill landed inside the completion";
}

} // namespace
