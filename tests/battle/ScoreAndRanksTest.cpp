/*
 * Drives score and money changes through a director in a small hand-built world and checks the
 * labels, the store, the delayed rank check and the freeze of game time. The fixture wires up the
 * director and runs its start, so a test only sets inventory fields, calls addPlayerScore or
 * addPlayerMoney and moves the clock with world.run. The time scale is the state that ties the
 * steps together: showing the prompt sets it to 0 and closeNewRankPromt puts it back to 1, so a
 * prompt left open would stall the delayed checks that follow.
 */
#include "battle/BattleTypes.h"
#include "battle/Scene1Manager.h"
#include "platform/internal/SceneInternals.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/PunchScale.h"
#include "support/DirectorLabels.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;

namespace {

class ScoreAndRanksTest : public ::testing::Test {
protected:
    ScoreAndRanksTest() {
        battle::registerBattleTypes();
        world.store();
        director = &world.scene().createObject(Scene1Manager::kObjectName).addComponent<Scene1Manager>();
        scoreLabel = &label("playerScoreText");
        moneyLabel = &label("playerMoneyText");
        promptMessage = &label("textNewRankPromtMessage");
        newRankLabel = &label("playerNewRankText");
        prompt = &world.scene().createObject("panelShowNewRankPromt");
        // Starts hidden, so that a visible prompt later in a test can only come from a rank check.
        prompt->setActive(false);
        director->playerScoreText = *scoreLabel;
        director->playerMoneyText = *moneyLabel;
        director->textNewRankPromtMessage = *promptMessage;
        director->playerNewRankText = *newRankLabel;
        director->panelShowNewRankPromt = platform::Ref<platform::SceneObject>(prompt);
        // The labels the tests read are assigned before this call, and the tests rely on the
        // director still using them afterwards.
        testing_support::giveDirectorLabels(*director);
        // The start runs with the references in place, and before the status and time scale are
        // set below, so whatever it leaves in those two does not reach the tests.
        platform::SceneInternals::runPendingStarts(world.scene());
        // A state without a handler: the steps below run only the clock and the delayed calls.
        director->gameStatus = GameStatus::INTRO_MISSION1_Continue;
        world.engine->time().timeScale = 1.0f;
    }

    platform::Text& label(const char* name) {
        return world.scene().createObject(name).addComponent<platform::Text>();
    }

    float timeScale() { return world.engine->time().timeScale; }

    testing_support::TestWorld world;
    // Borrowed pointers to objects in the scene of world, filled in by the constructor; they must
    // not be used after world is gone.
    Scene1Manager* director = nullptr;
    platform::Text* scoreLabel = nullptr;
    platform::Text* moneyLabel = nullptr;
    platform::Text* promptMessage = nullptr;
    platform::Text* newRankLabel = nullptr;
    platform::SceneObject* prompt = nullptr;
};

TEST_F(ScoreAndRanksTest, EachChangePulsesItsLabelAndTheLabelSettlesAtItsOwnScale) {
    director->inventoryPlayerMoney = 50;
    director->addPlayerMoney(-100); // more than the balance: empties it
    EXPECT_EQ(director->inventoryPlayerMoney, 0);
    EXPECT_EQ(world.store().getInt("playerMoney"), 0);
    director->addPlayerScore(200);
    // Both changes have to leave a running pulse on their own label, although the fixture itself
    // puts no PunchScale there.
    for (platform::Text* l : {scoreLabel, moneyLabel}) {
        auto* punch = l->object().getComponent<platform::PunchScale>();
        ASSERT_NE(punch, nullptr);
        EXPECT_TRUE(punch->isPlaying());
        EXPECT_EQ(punch->punch, glm::vec3(1.0f));
        EXPECT_FLOAT_EQ(punch->duration, 0.5f);
        EXPECT_EQ(punch->vibrato, 10);
        EXPECT_FLOAT_EQ(punch->elasticity, 1.0f);
    }
    EXPECT_EQ(scoreLabel->text, "200");
    EXPECT_EQ(moneyLabel->text, "0");

    world.run(0.1);
    // 0.1 s into a pulse of 0.5 s the scale has to be away from 1, otherwise the restart check
    // below would prove nothing.
    const glm::vec3 midPunch = scoreLabel->transform().localScale();
    EXPECT_NE(midPunch, glm::vec3(1.0f));
    director->addPlayerScore(1); // a change mid-pulse restarts it from the resting scale
    EXPECT_EQ(scoreLabel->transform().localScale(), glm::vec3(1.0f));
    // The score pulse restarted at 0.1 s and ends at 0.6 s, the money pulse ended at 0.5 s; at 0.7
    // s both labels must be back at exactly 1.
    world.run(0.6);
    EXPECT_EQ(scoreLabel->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(moneyLabel->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(scoreLabel->text, "201");
}

TEST_F(ScoreAndRanksTest, ARankChangeIsAnnouncedAfterThreeSecondsAndFreezesTheGameUntilRead) {
    struct Case {
        GameLanguage language;
        int score, added;
        // The title held before the change. The message addresses the player by it, while the rank
        // label shows the new one.
        const char* oldTitle;
        const char* message;
        const char* newTitle;
    };
    // The new title follows from the sum: 499 + 1 = 500 reaches Junior Recruit, and 0 - 200 = -200
    // drops to Lost trust.
    const Case cases[] = {
        {GameLanguage::ENG, 499, 1, "Rookie",
         "Rookie! Attention! You have received an important message from Headquarters", "Junior Recruit"},
        {GameLanguage::RUS, 499, 1, "Новобранец",
         "Новобранец! Внимание! Вам поступило важное сообщение от штаба", "Младший рекрут"},
        {GameLanguage::ENG, 0, -200, "Rookie",
         "Rookie! Attention! You have received an important message from Headquarters", "Lost trust"},
        // A title kept in the other language is a change even for the same score.
        {GameLanguage::ENG, 100, 0, "Новобранец",
         "Новобранец! Attention! You have received an important message from Headquarters", "Rookie"},
    };
    // The cases share one director and one clock, so each has to end with the prompt closed and
    // time running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newTitle);
        director->gameLanguage = c.language;
        director->inventoryPlayerScore = c.score;
        director->inventoryPlayerRank = c.oldTitle;
        director->addPlayerScore(c.added);
        // The two runs bracket the delay: nothing at 2.9 s, the prompt by 3.1 s.
        world.run(2.9);
        EXPECT_FALSE(prompt->activeSelf());
        world.run(0.2);
        EXPECT_TRUE(prompt->activeSelf());
        EXPECT_EQ(promptMessage->text, c.message);
        EXPECT_EQ(newRankLabel->text, c.newTitle);
        EXPECT_EQ(director->inventoryPlayerRank, c.newTitle);
        EXPECT_EQ(world.store().getString("playerRank"), c.newTitle);
        // The new rank must be saved already, not just set in the store and left for a later save.
        EXPECT_FALSE(world.store().hasUnsavedChanges());
        EXPECT_EQ(timeScale(), 0.0f);

        ASSERT_TRUE(director->callOperation("closeNewRankPromt"));
        EXPECT_FALSE(prompt->activeSelf());
        // With the scale still at 0 the next case's three seconds would not pass.
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

TEST_F(ScoreAndRanksTest, TwoAwardsInARowAnnounceOnceAndTheSecondCheckWaitsOutTheFreeze) {
    director->gameLanguage = GameLanguage::ENG;
    director->inventoryPlayerScore = 499;
    director->inventoryPlayerRank = "Rookie";
    // This check falls due at 3.0 s.
    director->addPlayerScore(1); // crosses into Junior Recruit
    world.run(1.0);
    // 499 + 1 + 50 = 550 is still Junior Recruit. This check falls due at 4.0 s, one second after
    // the first.
    director->addPlayerScore(50); // does not cross again
    // At 3.1 s the first check has run and frozen time, with about 0.9 s of the second delay still
    // to go.
    world.run(2.1);
    ASSERT_TRUE(prompt->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(director->isInvoking("checkNewRankWithDelay")); // held by the freeze

    world.run(10.0);
    EXPECT_TRUE(director->isInvoking("checkNewRankWithDelay"));
    director->callOperation("closeNewRankPromt");
    // 1.5 s is more than the 0.9 s left, so the second check runs now. It finds the rank already
    // stored as Junior Recruit and shows nothing.
    world.run(1.5);
    EXPECT_FALSE(director->isInvoking("checkNewRankWithDelay"));
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(world.store().getString("playerRank"), "Junior Recruit");

    // Money never asks for a rank check.
    director->addPlayerMoney(500);
    EXPECT_FALSE(director->isInvoking("checkNewRankWithDelay"));
}

TEST_F(ScoreAndRanksTest, DuringTheLastCreditsThePromptShowsWithoutFreezing) {
    // Replaces the status set by the fixture; it is the one condition here that keeps the prompt
    // from stopping time.
    director->gameStatus = GameStatus::MISSION10_TITRI_Continue;
    director->gameLanguage = GameLanguage::ENG;
    director->inventoryPlayerScore = 39000;
    director->inventoryPlayerRank = "Colonel General of the squad \"Gods of Wingstorm!\"";
    // 39000 + 850 = 39850 reaches Marshal, so the prompt comes after the usual three seconds.
    director->addPlayerScore(850);
    world.run(3.1);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(newRankLabel->text, "Marshal of the squad \"Gods of Wingstorm!\"");
    EXPECT_EQ(timeScale(), 1.0f);
}

} // namespace
