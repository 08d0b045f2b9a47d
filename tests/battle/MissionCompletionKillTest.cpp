// What the battle pays is stored whole: a child process plays a payment on the real battle scene (a
// mission completion, the daily gift, a shop purchase) and is killed at its first file write, then at
// its second, and so on until it gets through. Every store the kills leave holds the state before
// (nothing paid) or after (paid once), never half of it: a reward without the mission, a gift's score
// without its money, ammunition without its price.

#include "battle/LevelMenuUIHandler.h"
#include "battle/Scene1Manager.h"
#include "platform/store/SettingsStore.h"
#include "progression/ShopManager.h"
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
    int score, money, mission, unlocked, reward, bullets;
    friend bool operator==(const Progress&, const Progress&) = default;
};

void PrintTo(const Progress& p, std::ostream* os) {
    *os << "score " << p.score << ", money " << p.money << ", mission " << p.mission << ", unlocked "
        << p.unlocked << ", reward " << p.reward << ", bullets " << p.bullets;
}

constexpr Progress kBefore{1000, 100, 3, 3, 0, 5};

enum class Payment { MissionThreeCompleted, DailyGift, BulletsBought };

std::unique_ptr<SettingsStore> openStore(const std::filesystem::path& dir) {
    SettingsStore::OpenResult result{};
    std::string message;
    return SettingsStore::open(dir, result, message);
}

Progress read(const SettingsStore& s) {
    return {s.getInt(keys::kPlayerScore),        s.getInt(keys::kPlayerMoney),
            s.getInt(keys::kCurrentMission),     s.getInt(keys::kUnlockedMissions),
            s.getInt(keys::missionRewardKey(3)), s.getInt(keys::kPlayerBullets)};
}

// In the child: mission 3 up to its completion panel (or its first turn), then the payment with a
// kill armed at the n-th write. Exits 0 when nothing killed it.
[[noreturn]] void pay(const std::filesystem::path& dir, Payment payment, int killAt) {
    testing_support::FaultyVfs disk;
    testing_support::TestWorld world;
    world.engine->setStore(openStore(dir));
    if (!world.engine->store())
        _exit(10);
    platform::Ref<battle::Scene1Manager> m = testing_support::startLevel1(world);
    if (!m)
        _exit(11);
    world.steps(3);
    auto* menu = world.scene().findObjectOfType<battle::LevelMenuUIHandler>(true);
    auto* shop = world.scene().findObjectOfType<progression::ShopManager>(true);
    if (!menu || !shop)
        _exit(13);
    switch (payment) {
    case Payment::MissionThreeCompleted:
        m->M3bothPlanesWasChoosed = false; // the bonus holds
        m->gameStatus = GameStatus::MISSION3_COMPLETED_Begin;
        world.steps(1);
        testing_support::FaultyVfs::killAtWrite(killAt);
        m->gameStatus = GameStatus::MISSION3_COMPLETED_End;
        world.steps(1);
        _exit(m->gameStatus == GameStatus::MISSION_RELOADING ? 0 : 12);
    case Payment::DailyGift:
        testing_support::FaultyVfs::killAtWrite(killAt);
        menu->ClosePanelGiftMoney100();
        _exit(0);
    case Payment::BulletsBought:
        shop->buyBulletsPrompt();
        testing_support::FaultyVfs::killAtWrite(killAt);
        shop->buyAmmoComplete();
        _exit(0);
    }
    _exit(14);
}

struct Case {
    const char* name;
    Payment payment;
    Progress after;
};

const Case kCases[] = {
    {"mission 3 completed with its bonus",
     Payment::MissionThreeCompleted,
     {1000 + 350 + 500, 100 + 200, 4, 4, 1, 5}},
    {"the daily gift", Payment::DailyGift, {1000 + 150, 100 + 100, 3, 3, 0, 5}},
    {"ten bullets bought", Payment::BulletsBought, {1000, 100 - 100, 3, 3, 0, 5 + 10}},
};

TEST(MissionCompletionKillTest, AKillAtAnyWriteLeavesThePaymentBeforeOrAfterNeverHalf) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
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
                store->setInt(keys::kPlayerBullets, kBefore.bullets);
                store->setString(keys::kPlayerRank, "Sergeant");
                ASSERT_TRUE(store->save());
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                pay(dir.path(), c.payment, killAt);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << "the child failed on its own: status " << status;
            finished = !killed;

            auto store = openStore(dir.path());
            ASSERT_TRUE(store);
            const Progress found = read(*store);
            ASSERT_TRUE(found == kBefore || found == c.after) << ::testing::PrintToString(found);
            if (killed)
                ++(found == kBefore ? killedBefore : killedAfter);
            else
                EXPECT_EQ(found, c.after) << "a payment that was not killed is stored whole";
        }
        EXPECT_TRUE(finished) << "the payment never got through all its writes";
        EXPECT_GT(killedBefore, 0) << "no kill landed inside the payment";
    }
}

} // namespace
