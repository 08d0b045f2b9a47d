#pragma once
// The director's dispatch table: one handler per state, built once at start-up from every subject's
// register function (each in the file of its subject, declared in that subject's header). A second
// handler for one state, or a handler for a state that never runs one, is refused; the game's table
// is not built when any registration was refused.
//
// Adding a handler is one line in the subject's register function:
//     table.add(GameStatus::INTRO_MISSION6_Begin, intro6Begin);
// and a handler that reads a row of data (one function for a table of alike states):
//     for (const Turn& turn : kTurns) table.add(turn.begin, beginTurn, turn);

#include "battle/GameStatus.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace battle {

class Scene1Manager;

// A state's handler. It runs within one step, may write gameStatus any number of times (the last
// write counts) and may call skipClockTick() when it returns early.
using Handler = std::function<void(Scene1Manager&)>;

// Where a handler was registered. std::source_location would do, but clang 14's libstdc++ headers
// hide it (the fuzz build uses clang); the builtins behind it are there in both compilers.
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE()) {
        return SourcePlace(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }

private:
    constexpr SourcePlace(const char* file, unsigned line) : file_(file), line_(line) {}
    const char* file_; // as the compiler names the source file
    unsigned line_;    // from 1
};

class DispatchTable {
public:
    // Fills the slot of a state that has a handler in the game's design; `where` names the registrant
    // in errors. Refused (logged, kept in errors(), returns false) for a value outside 0..210, a
    // waiting state, a state the dispatch sends straight to the player's turn, an empty handler and
    // a state that already has one.
    bool add(GameStatus state, Handler handler, SourcePlace where = SourcePlace::current());
    // A handler that reads one row of a table of alike states.
    template <class Row>
    bool add(GameStatus state, void (*handler)(Scene1Manager&, const Row&), Row row,
             SourcePlace where = SourcePlace::current()) {
        return add(
            state, [handler, row](Scene1Manager& m) { handler(m, row); }, where);
    }

    // For tests: puts a handler in a slot whatever was there (an empty one empties it).
    void replace(GameStatus state, Handler handler);

    // The state's handler; nullptr for an empty slot or a value outside 0..210.
    const Handler* find(GameStatus state) const;
    // "file:line" of the registration that filled the slot; "" for an empty slot.
    const std::string& registrant(GameStatus state) const;
    // The refused registrations, one message each.
    const std::vector<std::string>& errors() const { return errors_; }

    // The game's table, built on first use from every subject's register function. Throws
    // std::logic_error naming every refused registration: two subjects claiming one state is a
    // fault of the build, not something to play through.
    static const DispatchTable& game();

private:
    struct Slot {
        Handler handler;
        std::string registrant;
    };
    std::array<Slot, static_cast<std::size_t>(kGameStatusCount)> slots_{};
    std::vector<std::string> errors_;
};

// States the dispatch sends straight to the start of the player's turn, without a handler.
constexpr bool returnsToPlayerTurn(GameStatus s) {
    switch (s) {
    case GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End:
    case GameStatus::PLAYER_PLANE_FALL_ON_GROUND_End:
    case GameStatus::CHURCH_WAS_FIRED_BY_TANK_End:
    case GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_end:
    case GameStatus::GO_TO_SHOP_End:
        return true;
    default:
        return false;
    }
}

} // namespace battle
