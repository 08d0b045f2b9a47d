/*
 * Checks that a dispatch table keeps one handler for each battle state and reports a second one.
 * The first two tests fill a local table, then look at its error list or call the stored handlers
 * on a director object. The last test walks the game's own shared table and compares it with the
 * marks in the state list. There each state falls into one of two groups: those that must have no
 * handler, and those that must have one unless listed as unbuilt.
 */
#include "battle/DispatchTable.h"
#include "battle/Scene1Manager.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using battle::DispatchTable;
using battle::GameStatus;
using battle::Scene1Manager;

namespace {

// States the state list gives a handler that no subject has built yet. Whoever builds one removes
// it here; the check below fails while a built state is still listed.
using S = GameStatus;
// With no entries the search below finds nothing, so each marked state that does not return to the
// player's turn needs a handler now. The size is part of the type and must change with the
// entries.
constexpr std::array<GameStatus, 0> kNotBuiltYet{};

} // namespace

// The refusal is seen in three places: the false result, one entry in the error list and the same
// text in the log.
TEST(DispatchTableTest, ASecondHandlerForAStateIsRefusedNamingBothRegistrants) {
    platform::LogCapture log;
    DispatchTable table;
    int ran = 0;
    ASSERT_TRUE(table.add(GameStatus::INTRO_MISSION1_Begin, [&ran](Scene1Manager&) { ran = 1; }));
    // Taken before the second attempt, so that the last check can tell whether the refused call
    // replaced it.
    const std::string first = table.registrant(GameStatus::INTRO_MISSION1_Begin);
    EXPECT_FALSE(table.add(GameStatus::INTRO_MISSION1_Begin, [&ran](Scene1Manager&) { ran = 2; }));

    ASSERT_EQ(table.errors().size(), 1u);
    const std::string& error = table.errors().front();
    EXPECT_NE(error.find("state 2 INTRO_MISSION1_Begin"), std::string::npos) << error;
    EXPECT_NE(error.find(first), std::string::npos) << error;
    // Both places, each as file:line.
    const std::string here = "battle/DispatchTableTest.cpp:";
    // The second search starts behind the first hit, so one place printed once cannot pass for
    // two.
    const auto once = error.find(here);
    ASSERT_NE(once, std::string::npos) << error;
    EXPECT_NE(error.find(here, once + here.size()), std::string::npos) << error;
    EXPECT_NE(first, here) << "the line is part of the name";
    EXPECT_TRUE(log.contains(error));
    // The first registration stays.
    ASSERT_NE(table.find(GameStatus::INTRO_MISSION1_Begin), nullptr);
    EXPECT_EQ(table.registrant(GameStatus::INTRO_MISSION1_Begin), first);
}

TEST(DispatchTableTest, RowHandlersGetTheirOwnRow) {
    struct Row {
        GameStatus next;
    };
    DispatchTable table;
    // It captures nothing, so the unary plus below can turn it into a plain function pointer; the
    // target state has to come from the row.
    auto go = [](Scene1Manager& m, const Row& row) { m.gameStatus = row.next; };
    for (const auto& [state, next] :
         {std::pair{GameStatus::INTRO_MISSION1_Begin, GameStatus::INTRO_MISSION1_End},
          std::pair{GameStatus::INTRO_MISSION2_Begin, GameStatus::INTRO_MISSION2_End}})
        ASSERT_TRUE(table.add(state, +go, Row{next}));

    testing_support::TestWorld world;
    // The handlers run in the reverse of their registration order. If both shared the last row,
    // the second call would leave INTRO_MISSION2_End and fail.
    auto& director = world.scene().createObject(Scene1Manager::kObjectName).addComponent<Scene1Manager>();
    (*table.find(GameStatus::INTRO_MISSION2_Begin))(director);
    EXPECT_EQ(director.gameStatus, GameStatus::INTRO_MISSION2_End);
    (*table.find(GameStatus::INTRO_MISSION1_Begin))(director);
    EXPECT_EQ(director.gameStatus, GameStatus::INTRO_MISSION1_End);
}

TEST(DispatchTableTest, TheGamesTableHoldsEveryMarkedStateButTheListedOnes) {
    const DispatchTable& table = DispatchTable::game();
    EXPECT_TRUE(table.errors().empty());
    std::string missing, builtButListed;
    for (int i = 0; i < battle::kGameStatusCount; ++i) {
        const auto s = static_cast<GameStatus>(i);
        const bool listed = std::find(kNotBuiltYet.begin(), kNotBuiltYet.end(), s) != kNotBuiltYet.end();
        const bool built = table.find(s) != nullptr;
        // Unmarked states and those that return to the player's turn must be absent from both the
        // table and the list.
        if (!battle::gameStatusHasHandler(s) || battle::returnsToPlayerTurn(s)) {
            EXPECT_FALSE(built) << battle::gameStatusName(s);
            EXPECT_FALSE(listed) << battle::gameStatusName(s) << " never runs a handler";
            continue;
        }
        if (!built && !listed)
            missing += std::string(battle::gameStatusName(s)) + " ";
        if (built && listed)
            builtButListed += std::string(battle::gameStatusName(s)) + " ";
    }
    EXPECT_EQ(missing, "") << "marked as handled, but no subject registers a handler";
    EXPECT_EQ(builtButListed, "") << "built now: take them off kNotBuiltYet";
}
