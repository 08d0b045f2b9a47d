/*
 * Turns a name from a scene file back into an enum value. Each overload of parseEnum compares the
 * name with the rows of one constexpr table and writes the result only on a match. GameStatus uses
 * the table generated in the header, while the four small enumerations use pair tables kept here
 * by hand.
 */
#include "battle/GameStatus.h"

#include <utility>

namespace battle {

namespace {

// Name and value of each enumerator, in value order.
template <class E, std::size_t N> using NameTable = std::array<std::pair<std::string_view, E>, N>;

// N and E are deduced from the table and out, so the two must agree on the enum type. The comma
// expression assigns out first and then yields true, so out changes only on a match.
template <class E, std::size_t N>
bool parseByTable(std::string_view name, const NameTable<E, N>& table, E& out) {
    for (const auto& [text, value] : table)
        if (text == name)
            return out = value, true;
    return false;
}

// A new enumerator needs its own row here and a larger N; without the row it still compiles, but
// its name is refused. "HOD2_done" matches the third row and gives the value 2.
constexpr NameTable<HAMMER1Status, 7> kHammer1Names{{{"IDLE", HAMMER1Status::IDLE},
                                                     {"HOD1_done", HAMMER1Status::HOD1_done},
                                                     {"HOD2_done", HAMMER1Status::HOD2_done},
                                                     {"HOD3_done", HAMMER1Status::HOD3_done},
                                                     {"HOD4_done", HAMMER1Status::HOD4_done},
                                                     {"HOD5_done", HAMMER1Status::HOD5_done},
                                                     {"HOD6_done", HAMMER1Status::HOD6_done}}};

constexpr NameTable<TANK1Status, 5> kTank1Names{{{"IDLE", TANK1Status::IDLE},
                                                 {"HOD1_done", TANK1Status::HOD1_done},
                                                 {"HOD2_done", TANK1Status::HOD2_done},
                                                 {"HOD3_done", TANK1Status::HOD3_done},
                                                 {"HOD4_done", TANK1Status::HOD4_done}}};

constexpr NameTable<TANK2Status, 6> kTank2Names{{{"IDLE", TANK2Status::IDLE},
                                                 {"HOD1_done", TANK2Status::HOD1_done},
                                                 {"HOD2_done", TANK2Status::HOD2_done},
                                                 {"HOD3_done", TANK2Status::HOD3_done},
                                                 {"HOD4_done", TANK2Status::HOD4_done},
                                                 {"HOD5_done", TANK2Status::HOD5_done}}};

constexpr NameTable<GameLanguage, 2> kLanguageNames{{{"RUS", GameLanguage::RUS}, {"ENG", GameLanguage::ENG}}};

} // namespace

// The rows come from the state list, so a state added there can be read by name with no edit here.
bool parseEnum(std::string_view name, GameStatus& out) {
    // A linear scan: names are read only while a scene file loads.
    for (const detail::GameStatusRow& row : detail::kGameStatusRows)
        if (row.name == name)
            return out = row.value, true;
    return false;
}

bool parseEnum(std::string_view name, HAMMER1Status& out) {
    return parseByTable(name, kHammer1Names, out);
}
bool parseEnum(std::string_view name, TANK1Status& out) {
    return parseByTable(name, kTank1Names, out);
}
bool parseEnum(std::string_view name, TANK2Status& out) {
    return parseByTable(name, kTank2Names, out);
}
bool parseEnum(std::string_view name, GameLanguage& out) {
    return parseByTable(name, kLanguageNames, out);
}

} // namespace battle
