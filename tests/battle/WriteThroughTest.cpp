// Every change of the inventory is stored and saved at once: a process killed right after a score
// change loses nothing.

#include "battle/BattleTypes.h"
#include "battle/Scene1Manager.h"
#include "game/GameTypes.h"
#include "platform/internal/SceneInternals.h"
#include "platform/store/SettingsStore.h"
#include "support/DirectorLabels.h"
#include "support/TestWorld.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(WriteThroughTest, AScoreChangeSurvivesAKillRightAfterIt) {
    testing_support::TempDir data;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child plays: a director with its store, one score and one money change, then dies at
        // once, with no chance to save anything more.
        game::registerAllTypes();
        platform::Engine engine({});
        platform::SettingsStore::OpenResult result;
        std::string message;
        auto store = platform::SettingsStore::open(data.path(), result, message);
        if (!store)
            _exit(3);
        engine.setStore(std::move(store));
        auto& director = engine.scene()
                             .createObject(battle::Scene1Manager::kObjectName)
                             .addComponent<battle::Scene1Manager>();
        testing_support::giveDirectorLabels(director);
        platform::SceneInternals::runPendingStarts(engine.scene());
        director.addPlayerScore(77);
        director.addPlayerMoney(40);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die by the kill";

    platform::SettingsStore::OpenResult result;
    std::string message;
    auto store = platform::SettingsStore::open(data.path(), result, message);
    ASSERT_TRUE(store) << message;
    EXPECT_EQ(result, platform::SettingsStore::OpenResult::Ok);
    EXPECT_EQ(store->getInt("playerScore"), 77);
    EXPECT_EQ(store->getInt("playerMoney"), 40);
}

} // namespace
