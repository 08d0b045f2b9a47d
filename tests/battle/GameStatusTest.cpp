/*
 * Pins the battle states' numbers, names and handler marks, which must agree with each other and
 * with the text in scene files. Names are checked in both directions, from number to text and back
 * through the parser, first for chosen cases and then for the whole range. Rejected text must
 * leave the caller's value alone, and numbers outside the range give an empty name and no handler.
 * The last tests apply the same parsing to the smaller enumerations and to the field reader, which
 * uses a resolver that refuses object and component references.
 */
#include "battle/GameStatus.h"

#include "platform/Reflection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using battle::GameStatus;

namespace {

// Makes no range check, so the tests can also build values outside the list, such as -1 or 211.
GameStatus status(int n) {
    return static_cast<GameStatus>(n);
}

// The numbers are written out by hand, so a state inserted or removed in the middle shifts the
// later ones and fails here. Adding one at the end changes the count of 211.
TEST(GameStatusTest, NamesSitAtTheirNumbers) {
    EXPECT_EQ(battle::kGameStatusCount, 211);
    // The names whose spelling differs from the pattern around them, and the table's ends.
    struct Case {
        GameStatus value;
        int number;
        std::string_view name;
    };
    // Each row ties three things together: the enumerator, its number and its exact text. A
    // mistake in one of them cannot be hidden by the other two agreeing.
    const Case cases[] = {
        {GameStatus::SCENE_STARTED, 0, "SCENE_STARTED"},
        {GameStatus::START_Begin, 1, "START_Begin"},
        {GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_END, 55, "MISSION4_DESTROY_PLAYER_AIRPORT_END"},
        {GameStatus::MISSION10_BIG_ROCKET_Launch_End, 103, "MISSION10_BIG_ROCKET_Launch_End"},
        {GameStatus::MISSION10_TITRI_Continue, 107, "MISSION10_TITRI_Continue"},
        {GameStatus::PLAYER_CHOOSING_PLANE_Begin, 108, "PLAYER_CHOOSING_PLANE_Begin"},
        {GameStatus::PLAYER_PLANE_BROUGHT_ENEMY_COORDINATES_End, 123,
         "PLAYER_PLANE_BROUGHT_ENEMY_COORDINATES_End"},
        {GameStatus::PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin, 130,
         "PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin"},
        {GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End, 132,
         "PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End"},
        {GameStatus::ENEMY_CHOOSING_AI_Begin, 136, "ENEMY_CHOOSING_AI_Begin"},
        {GameStatus::HOTEL_WAS_FIRED_BY_HAMMER1_begin, 195, "HOTEL_WAS_FIRED_BY_HAMMER1_begin"},
        {GameStatus::HOTEL_WAS_FIRED_BY_HAMMER1_End, 197, "HOTEL_WAS_FIRED_BY_HAMMER1_End"},
        {GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue, 202,
         "DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue"},
        {GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_end, 203, "DOM_POMESHEKA_WAS_FIRED_BY_TANK_end"},
        {GameStatus::MISSION_RELOADING, 210, "MISSION_RELOADING"},
    };
    for (const Case& c : cases) {
        // Puts the state's name into any failure message below, since the checks themselves would
        // print only values.
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(static_cast<int>(c.value), c.number);
        EXPECT_EQ(battle::gameStatusName(c.value), c.name);
        GameStatus parsed = GameStatus::SCENE_STARTED;
        ASSERT_TRUE(battle::parseEnum(c.name, parsed));
        EXPECT_EQ(parsed, c.value);
    }
}

// Covers the whole range without a list of expected names, so it finds duplicates and gaps but not
// a name that sits at the wrong number; the case table above does that for its rows.
TEST(GameStatusTest, EveryNameIsDistinctAndParsesBackToItsNumber) {
    std::set<std::string_view> seen;
    for (int n = 0; n < battle::kGameStatusCount; ++n) {
        const std::string_view name = battle::gameStatusName(status(n));
        ASSERT_FALSE(name.empty()) << n;
        // Inserting a name that is already in the set gives false, which is how a duplicate shows.
        // The set holds views and not copies, so the names must outlive the loop.
        EXPECT_TRUE(seen.insert(name).second) << name;
        // No name has the number -1, so even state 0 passes only if the parser really writes its
        // result.
        GameStatus parsed = status(-1);
        ASSERT_TRUE(battle::parseEnum(name, parsed)) << name;
        EXPECT_EQ(static_cast<int>(parsed), n) << name;
    }
}

TEST(GameStatusTest, UnknownNamesAndOutOfRangeValues) {
    // Near misses of real names must not be accepted: the odd spellings are the only valid ones.
    for (std::string_view name :
         {"", "scene_started", "SCENE_STARTED ", "PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_End",
          "MISSION4_DESTROY_PLAYER_AIRPORT_End", "DOM_POMESHEKA_WAS_FIRED_BY_TANK_Continue", "108"}) {
        // A value that none of the rejected texts resembles, so a parser that writes before it has
        // found a match is caught by the second check.
        GameStatus out = GameStatus::GO_TO_SHOP_Begin;
        EXPECT_FALSE(battle::parseEnum(name, out)) << name;
        EXPECT_EQ(out, GameStatus::GO_TO_SHOP_Begin) << name;
    }
    // One below the range, the first number past it (the last state is 210) and one far outside.
    for (int n : {-1, 211, 1000}) {
        EXPECT_EQ(battle::gameStatusName(status(n)), "") << n;
        EXPECT_FALSE(battle::gameStatusHasHandler(status(n))) << n;
    }
}

// The suffix of a name does not decide whether a state has a handler: Continue and End states
// appear in both lists, so the mark has to be looked up for each state.
TEST(GameStatusTest, WaitingStatesHaveNoHandler) {
    for (GameStatus waits :
         {GameStatus::INTRO_MISSION1_Continue, GameStatus::INTRO_MISSION6_ANIMATION_Continue,
          GameStatus::MISSION8_PLANT_EXPLOSE_Continue, GameStatus::MISSION10_BIG_ROCKET_Launch_End,
          GameStatus::MISSION10_TITRI_Continue, GameStatus::PLAYER_PLANE_BROUGHT_ENEMY_COORDINATES_End,
          GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue, GameStatus::ENEMY_TANK2_HOD5_Continue,
          GameStatus::HOTEL_WAS_FIRED_BY_HAMMER1_End, GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue,
          GameStatus::GO_TO_SHOP_Continue, GameStatus::MISSION_RELOADING})
        EXPECT_FALSE(battle::gameStatusHasHandler(waits)) << battle::gameStatusName(waits);
    // Continue states that poll or orbit the camera, and the Ends the dispatch turns into 108.
    for (GameStatus runs :
         {GameStatus::SCENE_STARTED, GameStatus::MISSION1_COMPLETED_Continue,
          GameStatus::MISSION2_SEARCHING_BARRELS_Continue, GameStatus::MISSION4_WAVE3_Continue,
          GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_END, GameStatus::PLAYER_PLANE_MOVE_Continue,
          GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End, GameStatus::CHURCH_WAS_FIRED_BY_TANK_End,
          GameStatus::GO_TO_SHOP_End, GameStatus::MISSION_UNIVERSAL_FAILED_Continue})
        EXPECT_TRUE(battle::gameStatusHasHandler(runs)) << battle::gameStatusName(runs);

    // A slip in one mark anywhere in the table shows here.
    int waiting = 0;
    // Counts the states without a handler. With 211 states and 52 waiting, 159 are marked as
    // handled; changing one mark moves the sum by one, but two opposite changes cancel out, which
    // is why the lists above name single states.
    for (int n = 0; n < battle::kGameStatusCount; ++n)
        waiting += battle::gameStatusHasHandler(status(n)) ? 0 : 1;
    EXPECT_EQ(waiting, 52);
}

// The enumerations share texts such as HOD5_done, and the type of the output argument picks the
// parser. The same text can therefore be valid for one unit and refused for another.
TEST(GameStatusTest, UnitAndLanguageEnumerationsParseTheirOwnValuesOnly) {
    battle::HAMMER1Status hammer{};
    EXPECT_TRUE(battle::parseEnum("HOD6_done", hammer));
    EXPECT_EQ(static_cast<int>(hammer), 6);

    battle::TANK1Status tank1{};
    EXPECT_TRUE(battle::parseEnum("HOD4_done", tank1));
    EXPECT_EQ(static_cast<int>(tank1), 4);
    EXPECT_FALSE(battle::parseEnum("HOD5_done", tank1)); // the first tank has four turns
    EXPECT_EQ(static_cast<int>(tank1), 4);

    battle::TANK2Status tank2{};
    EXPECT_TRUE(battle::parseEnum("HOD5_done", tank2));
    EXPECT_EQ(static_cast<int>(tank2), 5);
    // One turn more than the second tank has. The parse of IDLE that follows must then bring the
    // value from 5 down to 0.
    EXPECT_FALSE(battle::parseEnum("HOD6_done", tank2));
    EXPECT_TRUE(battle::parseEnum("IDLE", tank2));
    EXPECT_EQ(static_cast<int>(tank2), 0);

    // Starts at 0, so reading ENG has to change it to 1 and reading RUS has to change it back.
    battle::GameLanguage language = battle::GameLanguage::RUS;
    EXPECT_TRUE(battle::parseEnum("ENG", language));
    EXPECT_EQ(static_cast<int>(language), 1);
    EXPECT_TRUE(battle::parseEnum("RUS", language));
    EXPECT_EQ(static_cast<int>(language), 0);
    EXPECT_FALSE(battle::parseEnum("eng", language));
}

// Scene files name a state field by its text; the reflection finds our parser by argument lookup.
class NoReferences : public platform::RefResolver {
public:
    // The comma expression stores the message first and then returns false, so the caller gets
    // both the failure and its reason. Reading a state needs no references, so neither override
    // should be reached in the test below.
    bool resolveObject(const platform::json&, platform::Ref<platform::SceneObject>&,
                       std::string& error) const override {
        return error = "no objects here", false;
    }
    bool resolveComponent(const platform::json&, const platform::TypeInfo*, std::string_view,
                          platform::Ref<platform::Component>&, std::string& error) const override {
        return error = "no components here", false;
    }
};

// Goes through the same field reader for two enumerations, showing that the parser is found for
// each type and not just for the battle states.
TEST(GameStatusTest, SceneFilesNameStatesByText) {
    using Traits = platform::FieldTraits<GameStatus>;
    const NoReferences resolver;
    std::string error;
    GameStatus s = GameStatus::SCENE_STARTED;
    ASSERT_TRUE(Traits::read(platform::json("PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End"), s, resolver, error))
        << error;
    EXPECT_EQ(s, GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End);
    // An unknown name must fail, quote the offending text in the error and keep the value read
    // before it.
    EXPECT_FALSE(Traits::read(platform::json("NO_SUCH_STATE"), s, resolver, error));
    EXPECT_NE(error.find("NO_SUCH_STATE"), std::string::npos) << error;
    EXPECT_EQ(s, GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End);

    battle::GameLanguage language = battle::GameLanguage::RUS;
    ASSERT_TRUE(
        platform::FieldTraits<battle::GameLanguage>::read(platform::json("ENG"), language, resolver, error));
    EXPECT_EQ(language, battle::GameLanguage::ENG);
}

} // namespace
