/*
 * Keeps one handler per game state in an array indexed by the state's number, and builds the
 * game's shared table from the subjects' register functions. add() checks each registration and
 * collects the refusals instead of stopping at the first, which lets game() throw a single error
 * that lists them all. find() serves the lookups afterwards.
 */
#include "battle/DispatchTable.h"

#include "battle/MissionEnd.h"
#include "battle/Missions.h"
#include "battle/Scene1Manager.h"
#include "turns/Crashes.h"
#include "turns/EnemyAI.h"
#include "turns/PlayerTurn.h"
#include "turns/PlayerWeapons.h"
#include "units/Buildings.h"
#include "units/GroundUnitTurns.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string_view>

namespace battle {

namespace {

// "battle/Missions.cpp:12" rather than the whole path of the checkout.
std::string placeOf(const SourcePlace& where) {
    // The last "src/" is the one cut at, so "/src/app/src/battle/Missions.cpp" becomes
    // "battle/Missions.cpp"; 4 is the length of "src/". A path without it is kept whole.
    std::string_view file = where.file_name();
    if (const auto src = file.rfind("src/"); src != std::string_view::npos)
        file.remove_prefix(src + 4);
    return fmt::format("{}:{}", file, where.line());
}

void registerStartHandlers(DispatchTable& table) {
    table.add(GameStatus::SCENE_STARTED, [](Scene1Manager& m) { m.onSceneStarted(); });
    table.add(GameStatus::START_Begin, [](Scene1Manager& m) { m.onStartBegin(); });
}

} // namespace

bool DispatchTable::add(GameStatus state, Handler handler, SourcePlace where) {
    const std::string registrant = placeOf(where);
    std::string refusal;
    // The range check has to come first, because the last branch indexes slots_ with the state.
    // The chain ends at the first rule broken, so one registration leaves at most one message.
    if (!detail::inRange(state))
        refusal =
            fmt::format("DIRECTOR: no state {} to give a handler ({})", static_cast<int>(state), registrant);
    else if (!gameStatusHasHandler(state) || returnsToPlayerTurn(state))
        refusal = fmt::format("DIRECTOR: state {} {} never runs a handler ({})", static_cast<int>(state),
                              gameStatusName(state), registrant);
    else if (!handler)
        refusal = fmt::format("DIRECTOR: state {} {} given an empty handler ({})", static_cast<int>(state),
                              gameStatusName(state), registrant);
    else if (const Slot& taken = slots_[static_cast<std::size_t>(state)]; taken.handler)
        refusal =
            fmt::format("DIRECTOR: state {} {} has a handler from {}; the second one from {} is refused",
                        static_cast<int>(state), gameStatusName(state), taken.registrant, registrant);
    // A refusal leaves the slot untouched: of two handlers for one state, the one registered first
    // stays.
    if (!refusal.empty()) {
        spdlog::error("{}", refusal);
        errors_.push_back(std::move(refusal));
        return false;
    }
    slots_[static_cast<std::size_t>(state)] = Slot{std::move(handler), registrant};
    return true;
}

// Skips every check of add() except the range; a state outside it is ignored without a message or
// an entry in errors().
void DispatchTable::replace(GameStatus state, Handler handler) {
    if (detail::inRange(state))
        slots_[static_cast<std::size_t>(state)] = Slot{std::move(handler), "replaced"};
}

// The pointer leads into this table's own slot, so it must not outlive the table, and a later
// replace() changes what it points to.
const Handler* DispatchTable::find(GameStatus state) const {
    if (!detail::inRange(state))
        return nullptr;
    const Handler& h = slots_[static_cast<std::size_t>(state)].handler;
    return h ? &h : nullptr;
}

const std::string& DispatchTable::registrant(GameStatus state) const {
    // Gives the returned reference something that outlives the call when the state is out of
    // range.
    static const std::string none;
    return detail::inRange(state) ? slots_[static_cast<std::size_t>(state)].registrant : none;
}

const DispatchTable& DispatchTable::game() {
    // The lambda runs on the first call only, and other threads wait for it. If it throws, the
    // static stays uninitialised and the next call builds the table again.
    static const DispatchTable table = [] {
        DispatchTable t;
        // By subject; a new subject adds its register function here, its handlers in its own file.
        registerStartHandlers(t);
        registerMission1Handlers(t);
        registerMission2Handlers(t);
        registerMission3Handlers(t);
        registerMission4Handlers(t);
        registerMission5Handlers(t);
        registerMission6Handlers(t);
        registerMission7Handlers(t);
        registerMission8Handlers(t);
        registerMission9Handlers(t);
        registerMission10Handlers(t);
        registerMissionEndHandlers(t);
        registerShopHandlers(t);
        turns::registerPlayerTurnHandlers(t);
        turns::registerCrashHandlers(t);
        turns::registerEnemyAIHandlers(t);
        turns::registerWeaponHandlers(t);
        units::registerGroundUnitHandlers(t);
        units::registerBuildingHandlers(t);
        // add() has already logged each refusal; the exception repeats them, one to a line, for
        // whoever catches it.
        if (!t.errors().empty()) {
            std::string all;
            for (const std::string& e : t.errors())
                all += e + "\n";
            throw std::logic_error("the director's dispatch table is not consistent:\n" + all);
        }
        return t;
    }();
    return table;
}

} // namespace battle
