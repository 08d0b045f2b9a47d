/*
 * Checks the saved progress of the game: the set of keys a new game writes, what finishing a
 * mission changes, and how dates and language codes are read. The tests call the progression
 * functions on a real SettingsStore in a temporary directory, then look at the store in memory or
 * reopen it to see what was saved. Cases in one loop share a store, so each clears it and writes a
 * fresh game before setting its own values.
 */
#include "progression/StoredState.h"

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::LocalDateTime;
using platform::SettingsStore;

namespace {

// The directory is declared before the store, so the store is closed before its directory is
// removed. The fixed date carries a time of day, which must not appear in what is saved.
class StoredStateTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    // Drops the open store (and its unsaved changes) and reads back what reached the disk.
    void reopen() {
        // The old store is let go before the same directory is opened again, so two are never open
        // on it at once.
        store_.reset();
        SettingsStore::OpenResult result{};
        std::string message;
        store_ = SettingsStore::open(dir_.path(), result, message);
        ASSERT_TRUE(store_) << message;
    }
    SettingsStore& store() { return *store_; }

    const LocalDateTime today_{2024, 3, 9, 14, 30, 5};
    testing_support::TempDir dir_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_F(StoredStateTest, FreshGameOnRussianBelarusianAndEnglishDevices) {
    struct Case {
        const char* language;
        const char* rank;
    };
    for (const Case& c : {Case{"ru", "Новобранец"}, Case{"be", "Новобранец"}, Case{"en", "Rookie"}}) {
        SCOPED_TRACE(c.language);
        store().deleteAll();
        progression::writeFreshGame(store(), today_, progression::isRussianOrBelarusian(c.language));
        EXPECT_FALSE(store().hasUnsavedChanges());
        reopen();

        EXPECT_EQ(store().getInt("currentMission"), 1);
        EXPECT_EQ(store().getInt("playerBullets"), 5);
        EXPECT_EQ(store().getInt("playerCommonBombs"), 2);
        EXPECT_EQ(store().getString("lastDatePlayed"), "2024-03-09");
        EXPECT_EQ(store().getString("playerRank"), c.rank);
        EXPECT_EQ(store().getInt("unlockedMissions"), 1);
        // The default of -1 tells a stored zero from a missing key, which would otherwise read the
        // same.
        for (const char* zero : {"playerTesla", "playerTeplo", "playerScore", "playerMoney"})
            EXPECT_EQ(store().getInt(zero, -1), 0) << zero;
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(store().getInt("mission" + std::to_string(n) + "Reward", -1), 0) << n;
        // Exactly the fresh set: the volumes stay out of it.
        const std::vector<std::string> expected = {
            "currentMission", "lastDatePlayed", "mission10Reward", "mission1Reward",    "mission2Reward",
            "mission3Reward", "mission4Reward", "mission5Reward",  "mission6Reward",    "mission7Reward",
            "mission8Reward", "mission9Reward", "playerBullets",   "playerCommonBombs", "playerMoney",
            "playerRank",     "playerScore",    "playerTeplo",     "playerTesla",       "unlockedMissions"};
        // The keys come back in character order, which is why mission10Reward stands before
        // mission1Reward: '0' sorts before 'R'.
        EXPECT_EQ(store().keys(), expected);
    }
}

// Writing a fresh game does not touch the volumes; only the deleteAll before it removes them. A
// new game therefore needs both calls, in this order.
TEST_F(StoredStateTest, NewGameDropsTheVolumesAndAllProgress) {
    store().setInt("musicVolume", -12);
    store().setInt("soundsVolume", 3);
    store().setInt("playerMoney", 480);
    store().setInt("currentMission", 7);
    store().setInt("mission3Reward", 1);
    store().setString("playerRank", "Major");
    store().save();

    store().deleteAll();
    progression::writeFreshGame(store(), today_, false);
    reopen();

    EXPECT_FALSE(store().hasKey("musicVolume"));
    EXPECT_FALSE(store().hasKey("soundsVolume"));
    // A missing key reads as 0 when no default is given.
    EXPECT_EQ(store().getInt("musicVolume"), 0);
    EXPECT_EQ(store().getInt("playerMoney"), 0);
    EXPECT_EQ(store().getInt("currentMission"), 1);
    EXPECT_EQ(store().getInt("mission3Reward"), 0);
    EXPECT_EQ(store().getString("playerRank"), "Rookie");
}

// Finishing mission n below 10 makes n + 1 current and raises the unlocked mark to n + 1 if it was
// lower. Replaying mission 2 with 5 unlocked gives current 3 and leaves 5 alone. A reward is set
// by the bonus and never cleared by a win without it. Mission 10 has no successor, so it moves
// neither number, but it always sets its reward.
TEST_F(StoredStateTest, CompletingAMissionMovesProgressForward) {
    struct Case {
        const char* what;
        int mission;
        bool bonus;
        int unlockedBefore, rewardBefore;
        int currentAfter, unlockedAfter, rewardAfter;
    };
    const Case cases[] = {
        {"replay below the unlocked mark", 2, true, 5, 0, 3, 5, 1},
        {"first win without the bonus", 2, false, 2, 0, 3, 3, 0},
        {"a replay keeps an earned bonus", 3, false, 6, 1, 4, 6, 1},
        {"mission 9 unlocks the last", 9, true, 9, 0, 10, 10, 1},
        {"mission 10 always earns its bonus", 10, false, 10, 0, 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        progression::writeFreshGame(store(), today_, false);
        store().setInt("currentMission", c.mission);
        store().setInt("unlockedMissions", c.unlockedBefore);
        const std::string rewardKey = "mission" + std::to_string(c.mission) + "Reward";
        store().setInt(rewardKey, c.rewardBefore);
        store().save();
        // Taken after the row's values are in place, so only the changes of completeMission itself
        // show up in the comparison.
        const auto before = store().snapshot();

        progression::completeMission(store(), c.mission, c.bonus);
        EXPECT_FALSE(store().hasUnsavedChanges());

        EXPECT_EQ(store().getInt("currentMission"), c.currentAfter);
        EXPECT_EQ(store().getInt("unlockedMissions"), c.unlockedAfter);
        EXPECT_EQ(store().getInt(rewardKey), c.rewardAfter);
        // Nothing else moves: no other mission's reward, no inventory.
        auto after = store().snapshot();
        // The three keys that may change were checked above; they are put back to their old values
        // so that a single comparison covers all the rest.
        for (const char* key : {"currentMission", "unlockedMissions"})
            after[key] = before.at(key);
        after[rewardKey] = before.at(rewardKey);
        EXPECT_EQ(after, before);
    }
}

// The last row of the table above cannot show this, because there the current mission is already
// 10. Here it is 4, and has to stay 4.
TEST_F(StoredStateTest, MissionTenLeavesAReplayedProgressAlone) {
    // Mission 10 picked from the mission choice after an early replay moved "currentMission" back.
    store().setInt("currentMission", 4);
    store().setInt("unlockedMissions", 10);
    progression::completeMission(store(), 10, false);
    reopen();
    EXPECT_EQ(store().getInt("mission10Reward"), 1);
    EXPECT_EQ(store().getInt("currentMission"), 4);
    EXPECT_EQ(store().getInt("unlockedMissions"), 10);
}

TEST_F(StoredStateTest, MissionNumbersOutsideTheCampaignChangeNothing) {
    platform::LogCapture log;
    progression::writeFreshGame(store(), today_, false);
    const auto before = store().snapshot();
    for (int n : {0, -1, 11}) {
        progression::completeMission(store(), n, true);
        EXPECT_EQ(progression::missionRewardKey(n), "") << n;
    }
    EXPECT_EQ(store().snapshot(), before);
    EXPECT_FALSE(store().hasUnsavedChanges());
    // Three numbers times two calls: completeMission and missionRewardKey each log one line for a
    // number they refuse.
    EXPECT_EQ(log.count("PROGRESSION: "), 6u);
    EXPECT_EQ(progression::missionRewardKey(1), "mission1Reward");
    EXPECT_EQ(progression::missionRewardKey(10), "mission10Reward");
}

// The leap day and the last second of a day are the likeliest to shift. Parsing gives midnight, so
// the result is compared with the date fields alone.
TEST(StoredStateDateTest, DateTextRoundTripsAndDropsTheTimeOfDay) {
    for (const LocalDateTime& d :
         {LocalDateTime{2024, 2, 29, 23, 59, 59}, LocalDateTime{1999, 12, 31, 0, 0, 0},
          LocalDateTime{2025, 1, 1, 12, 0, 0}}) {
        const std::string text = progression::dateText(d);
        SCOPED_TRACE(text);
        const auto back = progression::parseDateText(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, (LocalDateTime{d.year, d.month, d.day, 0, 0, 0}));
    }
    EXPECT_EQ(progression::dateText(LocalDateTime{2024, 3, 9, 14, 30, 5}), "2024-03-09");
}

// The whole text has to be a zero-padded year, month and day that exist in the calendar:
// 2023-02-29 has the right form but no such day, and a valid date followed by anything more is
// refused too.
TEST(StoredStateDateTest, TextThatIsNotADateDoesNotParse) {
    // Includes what another device's regional form or a hand-edited store could leave behind.
    for (const char* text : {"", "09.03.2024", "3/9/2024 12:00:00 AM", "2023-02-29", "2024-13-01", "2024-3-9",
                             "2024-03-09x", "2024-03-09T10:15", "yesterday"})
        EXPECT_FALSE(progression::parseDateText(text)) << text;
}

// Case does not matter, but the code has to be exactly two letters: "r" and "rus" fail, so a
// comparison by prefix would be wrong.
TEST(StoredStateLanguageTest, OnlyRussianAndBelarusianCodesCount) {
    for (const char* yes : {"ru", "RU", "be", "bE"})
        EXPECT_TRUE(progression::isRussianOrBelarusian(yes)) << yes;
    for (const char* no : {"en", "uk", "", "r", "rus", "bel"})
        EXPECT_FALSE(progression::isRussianOrBelarusian(no)) << no;
}

} // namespace
