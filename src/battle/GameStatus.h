/*
 * Keeps the battle's states in one macro list and expands it twice, first into the GameStatus
 * enumeration and then into a constexpr table of value, name and handler flag. A compile-time
 * check proves that each state's number is also its row index, so gameStatusName and
 * gameStatusHasHandler can index the table directly after a range check. The parseEnum overloads
 * go the other way, from a name to a value, and GameStatus is searched in the same table. The
 * smaller enumerations record the progress of single ground units and the language, and are
 * written out by hand.
 */
#pragma once
// The battle's states and the small enumerations the director keeps beside them. The director runs
// one handler per physics step, picked by the current GameStatus; scene files and the report name
// states by these exact spellings (odd ones included), so the names are part of the game's data.

#include <array>
#include <cstddef>
#include <string_view>

namespace battle {

// Every state as X(name, number, hasHandler). hasHandler false: the director does nothing for it,
// and the flow waits there until a button, an animation event, a delayed call or a contact writes
// the next state. One list feeds the enumeration and both tables, so a name cannot drift from its
// number.
#define SKYTURN_GAME_STATUS_LIST(X)                                                                          \
    X(SCENE_STARTED, 0, true)                                                                                \
    X(START_Begin, 1, true)                                                                                  \
    X(INTRO_MISSION1_Begin, 2, true)                                                                         \
    X(INTRO_MISSION1_Continue, 3, false)                                                                     \
    X(INTRO_MISSION1_End, 4, true)                                                                           \
    X(INTRO_MISSION1_ANIMATION1_Begin, 5, true)                                                              \
    X(INTRO_MISSION1_ANIMATION1_Continue, 6, false)                                                          \
    X(INTRO_MISSION1_ANIMATION1_End, 7, true)                                                                \
    X(INTRO_MISSION1_ANIMATION2_Begin, 8, true)                                                              \
    X(INTRO_MISSION1_ANIMATION2_Continue, 9, false)                                                          \
    X(INTRO_MISSION1_ANIMATION2_End, 10, true)                                                               \
    X(INTRO_MISSION1_ANIMATION3_Begin, 11, true)                                                             \
    X(INTRO_MISSION1_ANIMATION3_Continue, 12, false)                                                         \
    X(INTRO_MISSION1_ANIMATION3_End, 13, true)                                                               \
    X(MISSION1_COMPLETED_Begin, 14, true)                                                                    \
    X(MISSION1_COMPLETED_Continue, 15, true)                                                                 \
    X(MISSION1_COMPLETED_End, 16, true)                                                                      \
    X(INTRO_MISSION2_Begin, 17, true)                                                                        \
    X(INTRO_MISSION2_Continue, 18, false)                                                                    \
    X(INTRO_MISSION2_End, 19, true)                                                                          \
    X(MISSION2_SEARCHING_BARRELS_Begin, 20, true)                                                            \
    X(MISSION2_SEARCHING_BARRELS_Continue, 21, true)                                                         \
    X(MISSION2_SEARCHING_BARRELS_End, 22, true)                                                              \
    X(MISSION2_COMPLETED_Begin, 23, true)                                                                    \
    X(MISSION2_COMPLETED_Continue, 24, false)                                                                \
    X(MISSION2_COMPLETED_End, 25, true)                                                                      \
    X(INTRO_MISSION3_Begin, 26, true)                                                                        \
    X(INTRO_MISSION3_Continue, 27, false)                                                                    \
    X(INTRO_MISSION3_End, 28, true)                                                                          \
    X(MISSION3_COMPLETED_Begin, 29, true)                                                                    \
    X(MISSION3_COMPLETED_Continue, 30, true)                                                                 \
    X(MISSION3_COMPLETED_End, 31, true)                                                                      \
    X(INTRO_MISSION4_WAVE1_Begin, 32, true)                                                                  \
    X(INTRO_MISSION4_WAVE1_Continue, 33, false)                                                              \
    X(INTRO_MISSION4_WAVE1_End, 34, true)                                                                    \
    X(MISSION4_WAVE1_Begin, 35, true)                                                                        \
    X(MISSION4_WAVE1_Continue, 36, true)                                                                     \
    X(MISSION4_WAVE1_End, 37, true)                                                                          \
    X(INTRO_MISSION4_WAVE2_Begin, 38, true)                                                                  \
    X(INTRO_MISSION4_WAVE2_Continue, 39, false)                                                              \
    X(INTRO_MISSION4_WAVE2_End, 40, true)                                                                    \
    X(MISSION4_WAVE2_Begin, 41, true)                                                                        \
    X(MISSION4_WAVE2_Continue, 42, true)                                                                     \
    X(MISSION4_WAVE2_End, 43, true)                                                                          \
    X(INTRO_MISSION4_WAVE3_Begin, 44, true)                                                                  \
    X(INTRO_MISSION4_WAVE3_Continue, 45, false)                                                              \
    X(INTRO_MISSION4_WAVE3_End, 46, true)                                                                    \
    X(MISSION4_WAVE3_Begin, 47, true)                                                                        \
    X(MISSION4_WAVE3_Continue, 48, true)                                                                     \
    X(MISSION4_WAVE3_End, 49, true)                                                                          \
    X(MISSION4_COMPLETED_Begin, 50, true)                                                                    \
    X(MISSION4_COMPLETED_Continue, 51, false)                                                                \
    X(MISSION4_COMPLETED_End, 52, true)                                                                      \
    X(MISSION4_DESTROY_PLAYER_AIRPORT_Begin, 53, true)                                                       \
    X(MISSION4_DESTROY_PLAYER_AIRPORT_Continue, 54, true)                                                    \
    X(MISSION4_DESTROY_PLAYER_AIRPORT_END, 55, true)                                                         \
    X(INTRO_MISSION5_ANIMATION1_Begin, 56, true)                                                             \
    X(INTRO_MISSION5_ANIMATION1_Continue, 57, false)                                                         \
    X(INTRO_MISSION5_ANIMATION1_End, 58, true)                                                               \
    X(INTRO_MISSION5_Begin, 59, true)                                                                        \
    X(INTRO_MISSION5_Continue, 60, false)                                                                    \
    X(INTRO_MISSION5_End, 61, true)                                                                          \
    X(MISSION5_COMPLETED_Begin, 62, true)                                                                    \
    X(MISSION5_COMPLETED_Continue, 63, true)                                                                 \
    X(MISSION5_COMPLETED_End, 64, true)                                                                      \
    X(INTRO_MISSION6_Begin, 65, true)                                                                        \
    X(INTRO_MISSION6_Continue, 66, false)                                                                    \
    X(INTRO_MISSION6_End, 67, true)                                                                          \
    X(INTRO_MISSION6_ANIMATION_Continue, 68, false)                                                          \
    X(MISSION6_COMPLETED_Begin, 69, true)                                                                    \
    X(MISSION6_COMPLETED_Continue, 70, true)                                                                 \
    X(MISSION6_COMPLETED_End, 71, true)                                                                      \
    X(INTRO_MISSION7_Begin, 72, true)                                                                        \
    X(INTRO_MISSION7_Continue, 73, false)                                                                    \
    X(INTRO_MISSION7_End, 74, true)                                                                          \
    X(MISSION7_SEARCHING_BARRELS_Begin, 75, true)                                                            \
    X(MISSION7_SEARCHING_BARRELS_Continue, 76, true)                                                         \
    X(MISSION7_SEARCHING_BARRELS_End, 77, true)                                                              \
    X(MISSION7_COMPLETED_Begin, 78, true)                                                                    \
    X(MISSION7_COMPLETED_Continue, 79, false)                                                                \
    X(MISSION7_COMPLETED_End, 80, true)                                                                      \
    X(INTRO_MISSION8_Begin, 81, true)                                                                        \
    X(INTRO_MISSION8_Continue, 82, false)                                                                    \
    X(INTRO_MISSION8_End, 83, true)                                                                          \
    X(INTRO_MISSION8_ANIMATION_Continue, 84, false)                                                          \
    X(MISSION8_COMPLETED_Begin, 85, true)                                                                    \
    X(MISSION8_COMPLETED_Continue, 86, true)                                                                 \
    X(MISSION8_COMPLETED_End, 87, true)                                                                      \
    X(MISSION8_PLANT_EXPLOSE_Begin, 88, true)                                                                \
    X(MISSION8_PLANT_EXPLOSE_Continue, 89, false)                                                            \
    X(INTRO_MISSION9_Begin, 90, true)                                                                        \
    X(INTRO_MISSION9_Continue, 91, false)                                                                    \
    X(INTRO_MISSION9_End, 92, true)                                                                          \
    X(INTRO_MISSION9_ANIMATION_Continue, 93, false)                                                          \
    X(MISSION9_COMPLETED_Begin, 94, true)                                                                    \
    X(MISSION9_COMPLETED_Continue, 95, true)                                                                 \
    X(MISSION9_COMPLETED_End, 96, true)                                                                      \
    X(INTRO_MISSION10_Begin, 97, true)                                                                       \
    X(INTRO_MISSION10_Continue, 98, false)                                                                   \
    X(INTRO_MISSION10_End, 99, true)                                                                         \
    X(INTRO_MISSION10_ANIMATION_Continue, 100, false)                                                        \
    X(MISSION10_BIG_ROCKET_Launch_Begin, 101, true)                                                          \
    X(MISSION10_BIG_ROCKET_Launch_Continue, 102, false)                                                      \
    X(MISSION10_BIG_ROCKET_Launch_End, 103, false)                                                           \
    X(MISSION10_COMPLETED_Begin, 104, true)                                                                  \
    X(MISSION10_COMPLETED_Continue, 105, false)                                                              \
    X(MISSION10_COMPLETED_End, 106, true)                                                                    \
    X(MISSION10_TITRI_Continue, 107, false)                                                                  \
    X(PLAYER_CHOOSING_PLANE_Begin, 108, true)                                                                \
    X(PLAYER_CHOOSING_PLANE_Continue, 109, true)                                                             \
    X(PLAYER_CHOOSING_PLANE_End, 110, true)                                                                  \
    X(PLAYER_SLIDERROTATE_MOVE_Begin, 111, true)                                                             \
    X(PLAYER_SLIDERROTATE_MOVE_Continue, 112, true)                                                          \
    X(PLAYER_SLIDERROTATE_MOVE_End, 113, true)                                                               \
    X(PLAYER_PLANE_ROTATE_Begin, 114, true)                                                                  \
    X(PLAYER_PLANE_ROTATE_Continue, 115, true)                                                               \
    X(PLAYER_PLANE_ROTATE_End, 116, true)                                                                    \
    X(PLAYER_SLIDERMOVE_MOVE_Begin, 117, true)                                                               \
    X(PLAYER_SLIDERMOVE_MOVE_Continue, 118, true)                                                            \
    X(PLAYER_SLIDERMOVE_MOVE_End, 119, true)                                                                 \
    X(PLAYER_PLANE_MOVE_Begin, 120, true)                                                                    \
    X(PLAYER_PLANE_MOVE_Continue, 121, true)                                                                 \
    X(PLAYER_PLANE_MOVE_End, 122, true)                                                                      \
    X(PLAYER_PLANE_BROUGHT_ENEMY_COORDINATES_End, 123, false)                                                \
    X(PLAYER_PLANE_BOMB_ATTACK_Begin, 124, true)                                                             \
    X(PLAYER_PLANE_BOMB_ATTACK_Continue, 125, false)                                                         \
    X(PLAYER_PLANE_BOMB_ATTACK_GROUND_End, 126, true)                                                        \
    X(PLAYER_PLANE_BOMB_ENEMYHUMMER1_End, 127, true)                                                         \
    X(PLAYER_PLANE_BOMB_ENEMYTANK1_End, 128, true)                                                           \
    X(PLAYER_PLANE_BOMB_ENEMYTANK2_End, 129, true)                                                           \
    X(PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_begin, 130, true)                                                \
    X(PLAYER_PLANE_COLLIDED_COMMON_OBSTACLE_Continue, 131, true)                                             \
    X(PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End, 132, true)                                                   \
    X(PLAYER_PLANE_FALL_ON_GROUND_Begin, 133, true)                                                          \
    X(PLAYER_PLANE_FALL_ON_GROUND_Continue, 134, false)                                                      \
    X(PLAYER_PLANE_FALL_ON_GROUND_End, 135, true)                                                            \
    X(ENEMY_CHOOSING_AI_Begin, 136, true)                                                                    \
    X(ENEMY_PLANE_SCENARIO_CHOOSE, 137, true)                                                                \
    X(ENEMY_PLANE_PATROL_ROTATE_Begin, 138, true)                                                            \
    X(ENEMY_PLANE_PATROL_ROTATE_Continue, 139, true)                                                         \
    X(ENEMY_PLANE_PATROL_ROTATE_End, 140, true)                                                              \
    X(ENEMY_PLANE_ATTACK_ROTATE_Begin, 141, true)                                                            \
    X(ENEMY_PLANE_ATTACK_ROTATE_Continue, 142, true)                                                         \
    X(ENEMY_PLANE_ATTACK_ROTATE_End, 143, true)                                                              \
    X(ENEMY_PLANE_MOVE_Begin, 144, true)                                                                     \
    X(ENEMY_PLANE_MOVE_Continue, 145, true)                                                                  \
    X(ENEMY_PLANE_MOVE_End, 146, true)                                                                       \
    X(ENEMY_HAMMER1_SCENARIO, 147, true)                                                                     \
    X(ENEMY_TANK1_SCENARIO, 148, true)                                                                       \
    X(ENEMY_TANK2_SCENARIO, 149, true)                                                                       \
    X(ENEMY_HAMMER1_HOD1_Begin, 150, true)                                                                   \
    X(ENEMY_HAMMER1_HOD1_Continue, 151, false)                                                               \
    X(ENEMY_HAMMER1_HOD1_End, 152, true)                                                                     \
    X(ENEMY_HAMMER1_HOD2_Begin, 153, true)                                                                   \
    X(ENEMY_HAMMER1_HOD2_Continue, 154, false)                                                               \
    X(ENEMY_HAMMER1_HOD2_End, 155, true)                                                                     \
    X(ENEMY_HAMMER1_HOD3_Begin, 156, true)                                                                   \
    X(ENEMY_HAMMER1_HOD3_Continue, 157, false)                                                               \
    X(ENEMY_HAMMER1_HOD3_End, 158, true)                                                                     \
    X(ENEMY_HAMMER1_HOD4_Begin, 159, true)                                                                   \
    X(ENEMY_HAMMER1_HOD4_Continue, 160, false)                                                               \
    X(ENEMY_HAMMER1_HOD4_End, 161, true)                                                                     \
    X(ENEMY_HAMMER1_HOD5_Begin, 162, true)                                                                   \
    X(ENEMY_HAMMER1_HOD5_Continue, 163, false)                                                               \
    X(ENEMY_HAMMER1_HOD5_End, 164, true)                                                                     \
    X(ENEMY_HAMMER1_HOD6_Begin, 165, true)                                                                   \
    X(ENEMY_HAMMER1_HOD6_Continue, 166, false)                                                               \
    X(ENEMY_HAMMER1_HOD6_End, 167, true)                                                                     \
    X(ENEMY_TANK1_HOD1_Begin, 168, true)                                                                     \
    X(ENEMY_TANK1_HOD1_Continue, 169, false)                                                                 \
    X(ENEMY_TANK1_HOD1_End, 170, true)                                                                       \
    X(ENEMY_TANK1_HOD2_Begin, 171, true)                                                                     \
    X(ENEMY_TANK1_HOD2_Continue, 172, false)                                                                 \
    X(ENEMY_TANK1_HOD2_End, 173, true)                                                                       \
    X(ENEMY_TANK1_HOD3_Begin, 174, true)                                                                     \
    X(ENEMY_TANK1_HOD3_Continue, 175, false)                                                                 \
    X(ENEMY_TANK1_HOD3_End, 176, true)                                                                       \
    X(ENEMY_TANK1_HOD4_Begin, 177, true)                                                                     \
    X(ENEMY_TANK1_HOD4_Continue, 178, false)                                                                 \
    X(ENEMY_TANK1_HOD4_End, 179, true)                                                                       \
    X(ENEMY_TANK2_HOD1_Begin, 180, true)                                                                     \
    X(ENEMY_TANK2_HOD1_Continue, 181, false)                                                                 \
    X(ENEMY_TANK2_HOD1_End, 182, true)                                                                       \
    X(ENEMY_TANK2_HOD2_Begin, 183, true)                                                                     \
    X(ENEMY_TANK2_HOD2_Continue, 184, false)                                                                 \
    X(ENEMY_TANK2_HOD2_End, 185, true)                                                                       \
    X(ENEMY_TANK2_HOD3_Begin, 186, true)                                                                     \
    X(ENEMY_TANK2_HOD3_Continue, 187, false)                                                                 \
    X(ENEMY_TANK2_HOD3_End, 188, true)                                                                       \
    X(ENEMY_TANK2_HOD4_Begin, 189, true)                                                                     \
    X(ENEMY_TANK2_HOD4_Continue, 190, false)                                                                 \
    X(ENEMY_TANK2_HOD4_End, 191, true)                                                                       \
    X(ENEMY_TANK2_HOD5_Begin, 192, true)                                                                     \
    X(ENEMY_TANK2_HOD5_Continue, 193, false)                                                                 \
    X(ENEMY_TANK2_HOD5_End, 194, true)                                                                       \
    X(HOTEL_WAS_FIRED_BY_HAMMER1_begin, 195, true)                                                           \
    X(HOTEL_WAS_FIRED_BY_HAMMER1_Continue, 196, false)                                                       \
    X(HOTEL_WAS_FIRED_BY_HAMMER1_End, 197, false)                                                            \
    X(CHURCH_WAS_FIRED_BY_TANK_begin, 198, true)                                                             \
    X(CHURCH_WAS_FIRED_BY_TANK_Continue, 199, false)                                                         \
    X(CHURCH_WAS_FIRED_BY_TANK_End, 200, true)                                                               \
    X(DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin, 201, true)                                                      \
    X(DOM_POMESHEKA_WAS_FIRED_BY_TANK_continue, 202, false)                                                  \
    X(DOM_POMESHEKA_WAS_FIRED_BY_TANK_end, 203, true)                                                        \
    X(GO_TO_SHOP_Begin, 204, true)                                                                           \
    X(GO_TO_SHOP_Continue, 205, false)                                                                       \
    X(GO_TO_SHOP_End, 206, true)                                                                             \
    X(MISSION_UNIVERSAL_FAILED_Begin, 207, true)                                                             \
    X(MISSION_UNIVERSAL_FAILED_Continue, 208, true)                                                          \
    X(MISSION_UNIVERSAL_FAILED_End, 209, true)                                                               \
    X(MISSION_RELOADING, 210, false)

// Expands the list into one enumerator for each entry. The underlying type is fixed as int, so a
// cast from any int is well defined even when no state has that number, which is why the lookups
// below test the range first. To add a state, give it the next free number at the end of the list
// and raise kGameStatusCount. Inserting one in the middle means renumbering all the entries after
// it, and a number kept elsewhere would then mean another state.
enum class GameStatus : int {
// Uses only the first two arguments: X(START_Begin, 1, true) becomes "START_Begin = 1,". The third
// parameter must still be there, because the list passes three arguments to whatever macro it is
// given. The handler flag reaches the code through the row table further down.
#define SKYTURN_GAME_STATUS_VALUE(name, number, hasHandler) name = number,
    // The list takes the macro's name as its argument and applies it to each entry. The last entry
    // also leaves a comma behind, which an enumerator list allows. The helper macro is undefined
    // straight after, so it doesn't leak into the files that include this header.
    SKYTURN_GAME_STATUS_LIST(SKYTURN_GAME_STATUS_VALUE)
#undef SKYTURN_GAME_STATUS_VALUE
};

// One more than the highest state number: the states run from 0 to 210. It is written by hand and
// must follow the list. With an entry added but the count left at 211, the table has too many
// initializers and doesn't compile. With the count raised to 212 but no entry added, the last row
// is zero-filled, holds state 0 at index 211, and the static_assert fails.
inline constexpr int kGameStatusCount = 211;

namespace detail {
// One table row for a state. It is an aggregate filled by position, so the order of its fields
// must match the braces in SKYTURN_GAME_STATUS_ROW. It has no separate number field, because the
// number is already the integer value of the state. GameStatus.cpp reads these rows too, so a
// change here reaches the parser.
struct GameStatusRow {
    // Repeats the row's own index once the check below has passed. The parser needs it to hand
    // back a state after finding the name, and the check needs it to compare with the position.
    GameStatus value;      // the state
    // Made from the enumerator's own spelling, so renaming a state also changes the text that
    // parseEnum accepts, and scene files with the old name no longer match. The spelling isn't
    // regular: state 130 has COLLIDED and ends in _begin, while state 132 has COLIDED and ends in
    // _End. The view points at a string literal, so it stays valid for the whole run.
    std::string_view name; // its name as scene files and logs write it
    // The ending of a name doesn't tell this flag. INTRO_MISSION1_Continue (3) has false but
    // MISSION1_COMPLETED_Continue (15) has true, and MISSION10_BIG_ROCKET_Launch_End (103) has
    // false although most _End states have true. Ask gameStatusHasHandler instead of judging by
    // the suffix, and set the flag by hand for a new state.
    bool hasHandler;       // false: the flow waits for an outside writer
};

// Holds the rows in list order, so the order of the list decides each index. The entry
// X(START_Begin, 1, true) becomes {GameStatus::START_Begin, "START_Begin", true} at index 1. The
// number itself isn't used in this expansion; it arrives through the enumerator, which lets the
// check below compare it with the position. The outer braces belong to std::array and the inner
// ones to the array inside it. Being inline, the table is one object shared by all the files that
// include the header.
inline constexpr std::array<GameStatusRow, static_cast<std::size_t>(kGameStatusCount)> kGameStatusRows{{
#define SKYTURN_GAME_STATUS_ROW(name, number, hasHandler) {GameStatus::name, #name, hasHandler},
    SKYTURN_GAME_STATUS_LIST(SKYTURN_GAME_STATUS_ROW)
#undef SKYTURN_GAME_STATUS_ROW
}};

// Row i must hold state i: a missing, extra or misnumbered row breaks the build here.
constexpr bool rowsAreConsecutive() {
    // Compares each row's number with its position. If START_Begin were numbered 2, row 1 would
    // hold 2 and the result would be false. Two states with the same number are caught as well,
    // which the enumeration alone would accept: a second 7 placed at index 8 doesn't equal 8. A
    // negative number becomes a huge std::size_t in the cast and can't match either.
    for (std::size_t i = 0; i < kGameStatusRows.size(); ++i)
        if (static_cast<std::size_t>(kGameStatusRows[i].value) != i)
            return false;
    // Reached only when each row matches its index. From here on a state's number can be used as
    // an index with no search, and the two lookup functions below depend on that.
    return true;
}
// Runs the check while compiling, so it costs nothing in the game. It has to stand after both the
// table and the function, since a constant expression can call only a constexpr function that is
// already defined. Keep it when changing the list: without it, a swapped pair of rows would still
// compile, and gameStatusName would give one state the name of the other.
static_assert(rowsAreConsecutive(), "GameStatus rows must run 0, 1, 2, ... without gaps");

// Guards the table index for both lookup functions. A GameStatus made by a cast from an int can
// hold a number that belongs to no state, and indexing std::array with it would be undefined
// behaviour.
constexpr bool inRange(GameStatus s) {
    // Both ends are tested as signed int, before the callers cast to std::size_t. So -1 fails the
    // first test and 211 fails the second, while 0 and 210 pass. The upper bound comes from
    // kGameStatusCount, so it moves with the table.
    return static_cast<int>(s) >= 0 && static_cast<int>(s) < kGameStatusCount;
}
} // namespace detail

#undef SKYTURN_GAME_STATUS_LIST

// The state's name; "" for a value outside 0..210.
constexpr std::string_view gameStatusName(GameStatus s) {
    // The conditional reads the table only when the range test passes. State 108 takes row 108 and
    // gives "PLAYER_CHOOSING_PLANE_Begin"; the value 211 gives the empty view. That empty view has
    // a null data() pointer, so use its size when printing and don't pass data() on as a C string.
    // No text is copied, and the function can also be used in constant expressions.
    return detail::inRange(s) ? detail::kGameStatusRows[static_cast<std::size_t>(s)].name
                              : std::string_view{};
}

// False for the waiting states and for values outside 0..210.
constexpr bool gameStatusHasHandler(GameStatus s) {
    // The && stops at a failed range test, so a bad value never becomes an index. For START_Begin
    // (1) the result is true and for INTRO_MISSION1_Continue (3) it is false. A false alone
    // doesn't tell a waiting state from an invalid number; gameStatusName does, since it is empty
    // only for the invalid one.
    return detail::inRange(s) && detail::kGameStatusRows[static_cast<std::size_t>(s)].hasHandler;
}

// The ground units' finished numbered turns (HOD: a unit's turn).
enum class HAMMER1Status : int {
    // No numbered turn is finished yet. As the zero value, it is also what a value-initialized
    // HAMMER1Status holds.
    IDLE = 0,
    // Each value equals the number of the turn it names. The matching GameStatus triples start at
    // 150 and take three numbers a turn, so turn n begins at 150 + 3 * (n - 1): turn 1 at 150 and
    // turn 6 at 165.
    HOD1_done = 1,
    HOD2_done = 2,
    HOD3_done = 3,
    HOD4_done = 4,
    HOD5_done = 5,
    // The last turn of this unit, matching ENEMY_HAMMER1_HOD6_Begin to _End (165 to 167). A
    // seventh turn would need a value here, a row in the name table of GameStatus.cpp and its own
    // states in the list.
    HOD6_done = 6
};
// Has four turns, two fewer than HAMMER1Status, so "HOD5_done" is not a name this type can be read
// from. Its states start at 168, again three to a turn, which puts turn 4 at 168 + 3 * 3 = 177. As
// scoped enumerations, the three unit types don't convert to one another, even where their names
// and numbers agree.
enum class TANK1Status : int { IDLE = 0, HOD1_done = 1, HOD2_done = 2, HOD3_done = 3, HOD4_done = 4 };
// Has five turns, with states from 180 on: turn 5 begins at 180 + 3 * 4 = 192 and its _End is 194.
// Within each triple the _Begin and _End states have handlers and the _Continue state waits.
enum class TANK2Status : int {
    IDLE = 0,
    HOD1_done = 1,
    HOD2_done = 2,
    HOD3_done = 3,
    HOD4_done = 4,
    // The highest value of this type. The names and values are repeated by hand in GameStatus.cpp,
    // and no compile-time check compares the two, so change them together.
    HOD5_done = 5
};

// The language of a text-owning component: RUS on a Russian or Belarusian device, ENG otherwise.
enum class GameLanguage : int { RUS = 0, ENG = 1 };

// Read a value by its exact name (case included), for scene files through the reflection. On an
// unknown name they return false and leave `out` as it was.
bool parseEnum(std::string_view name, GameStatus& out);
// The type of the out argument picks the overload, so the variable passed must be of exactly the
// enum type wanted. "IDLE" is a valid name for all three unit types, and only this choice decides
// which one is meant. Numbers aren't accepted: the text "1" matches no row.
bool parseEnum(std::string_view name, HAMMER1Status& out);
// Accepts "IDLE" and "HOD1_done" to "HOD4_done". A "HOD5_done" meant for another unit returns
// false here, and the earlier value stays in out.
bool parseEnum(std::string_view name, TANK1Status& out);
// Accepts one turn more than the TANK1Status overload, up to "HOD5_done", which gives the value 5.
bool parseEnum(std::string_view name, TANK2Status& out);
// Accepts only "RUS" and "ENG"; "rus" returns false. Because a failed read leaves out alone, a
// caller can set a default first and keep it when the name is unknown.
bool parseEnum(std::string_view name, GameLanguage& out);

} // namespace battle
