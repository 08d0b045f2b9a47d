// A unit's turn is one clip: the Begin state points the camera and starts it, the Continue state
// waits (no handler) for the clip's last event, which writes the End state; End records the turn in
// the unit's status and hands the game back. The last turn of each unit goes on to a building state,
// which sets the status so that the same last turn comes again on the unit's next turn.

#include "units/GroundUnitTurns.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "platform/animation/Animator.h"
#include "units/Tank2Manager.h"
#include "units/UnitHelpers.h"

#include <array>
#include <spdlog/spdlog.h>

using battle::GameStatus;
using battle::HAMMER1Status;
using battle::Scene1Manager;
using battle::TANK1Status;
using battle::TANK2Status;
using platform::Ref;
using platform::SceneObject;
using platform::VirtualCamera;

namespace units {

namespace {

// Whose status a turn's end records.
enum class Crew { Jeep, Tank1, Tank2 };

struct Turn {
    GameStatus begin;                          // handled here
    GameStatus wait;                           // written by begin; the clip's end event leaves it
    GameStatus end;                            // written by the clip's end event, handled here
    Ref<SceneObject> Scene1Manager::*unit;     // who moves
    Ref<VirtualCamera> Scene1Manager::*camera; // made live for the turn
    const char* clip;                          // the unit's animator state
    bool fromStart;                            // replayed turns restart; the others play as the engine does
    Crew crew;                                 // whose status end writes
    int done;                                  // the status end writes: the turn's number, except the last
                                               // turn, which stays one lower so that it comes again
    GameStatus next;                           // where end hands the game
};

using S = GameStatus;
using M = Scene1Manager;
constexpr S kBack = S::PLAYER_CHOOSING_PLANE_Begin;
// The jeep's sixth turn fires at the hotel, the first tank's fourth at the church, the second tank's
// fifth at the landowner's house.
constexpr std::array<Turn, 15> kTurns{{
    {S::ENEMY_HAMMER1_HOD1_Begin, S::ENEMY_HAMMER1_HOD1_Continue, S::ENEMY_HAMMER1_HOD1_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_1, "Hammer1 HOD1", true, Crew::Jeep, 1, kBack},
    {S::ENEMY_HAMMER1_HOD2_Begin, S::ENEMY_HAMMER1_HOD2_Continue, S::ENEMY_HAMMER1_HOD2_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD2", true, Crew::Jeep, 2, kBack},
    {S::ENEMY_HAMMER1_HOD3_Begin, S::ENEMY_HAMMER1_HOD3_Continue, S::ENEMY_HAMMER1_HOD3_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD3", true, Crew::Jeep, 3, kBack},
    {S::ENEMY_HAMMER1_HOD4_Begin, S::ENEMY_HAMMER1_HOD4_Continue, S::ENEMY_HAMMER1_HOD4_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_4, "Hammer1 HOD4", true, Crew::Jeep, 4, kBack},
    {S::ENEMY_HAMMER1_HOD5_Begin, S::ENEMY_HAMMER1_HOD5_Continue, S::ENEMY_HAMMER1_HOD5_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_2, "Hammer1 HOD5", true, Crew::Jeep, 5, kBack},
    {S::ENEMY_HAMMER1_HOD6_Begin, S::ENEMY_HAMMER1_HOD6_Continue, S::ENEMY_HAMMER1_HOD6_End, &M::enemyHammer1,
     &M::vCam_EnemyHammer1_6, "Hammer1 HOD6", true, Crew::Jeep, 5, S::HOTEL_WAS_FIRED_BY_HAMMER1_begin},
    {S::ENEMY_TANK1_HOD1_Begin, S::ENEMY_TANK1_HOD1_Continue, S::ENEMY_TANK1_HOD1_End, &M::enemyTank1,
     &M::vCam_EnemyTank1_1, "Tank1 HOD1", false, Crew::Tank1, 1, kBack},
    {S::ENEMY_TANK1_HOD2_Begin, S::ENEMY_TANK1_HOD2_Continue, S::ENEMY_TANK1_HOD2_End, &M::enemyTank1,
     &M::vCam_EnemyTank1_2, "Tank1 HOD2", false, Crew::Tank1, 2, kBack},
    {S::ENEMY_TANK1_HOD3_Begin, S::ENEMY_TANK1_HOD3_Continue, S::ENEMY_TANK1_HOD3_End, &M::enemyTank1,
     &M::vCam_EnemyTank1_2, "Tank1 HOD3", false, Crew::Tank1, 3, kBack},
    // The church state turns HOD4_done back into HOD3_done, so the fourth turn comes again.
    {S::ENEMY_TANK1_HOD4_Begin, S::ENEMY_TANK1_HOD4_Continue, S::ENEMY_TANK1_HOD4_End, &M::enemyTank1,
     &M::vCam_EnemyTank1_3, "Tank1 HOD4", true, Crew::Tank1, 4, S::CHURCH_WAS_FIRED_BY_TANK_begin},
    {S::ENEMY_TANK2_HOD1_Begin, S::ENEMY_TANK2_HOD1_Continue, S::ENEMY_TANK2_HOD1_End, &M::enemyTank2,
     &M::vCam_EnemyTank2_1, "Tank2 HOD1", false, Crew::Tank2, 1, kBack},
    {S::ENEMY_TANK2_HOD2_Begin, S::ENEMY_TANK2_HOD2_Continue, S::ENEMY_TANK2_HOD2_End, &M::enemyTank2,
     &M::vCam_EnemyTank2_2, "Tank2 HOD2", false, Crew::Tank2, 2, kBack},
    {S::ENEMY_TANK2_HOD3_Begin, S::ENEMY_TANK2_HOD3_Continue, S::ENEMY_TANK2_HOD3_End, &M::enemyTank2,
     &M::vCam_EnemyTank2_3, "Tank2 HOD3", false, Crew::Tank2, 3, kBack},
    {S::ENEMY_TANK2_HOD4_Begin, S::ENEMY_TANK2_HOD4_Continue, S::ENEMY_TANK2_HOD4_End, &M::enemyTank2,
     &M::vCam_EnemyTank2_4, "Tank2 HOD4", false, Crew::Tank2, 4, kBack},
    {S::ENEMY_TANK2_HOD5_Begin, S::ENEMY_TANK2_HOD5_Continue, S::ENEMY_TANK2_HOD5_End, &M::enemyTank2,
     &M::vCam_EnemyTank2_4, "Tank2 HOD5", true, Crew::Tank2, 4, S::DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin},
}};

void beginTurn(Scene1Manager& m, const Turn& turn) {
    SceneObject* unit = (m.*turn.unit).get();
    if (const auto* tank = unit ? unit->getComponent<Tank2Manager>() : nullptr; tank && tank->isDead) {
        spdlog::warn("TURN: '{}' is destroyed and takes no turn", unit->name());
        m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
        return;
    }
    game::makeLive(m.*turn.camera);
    auto* animator = unit ? unit->getComponent<platform::Animator>() : nullptr;
    // Without its clip the turn would wait for an end event that never comes: it passes instead.
    if (!animator || !animator->isActiveAndEnabled() || !animator->hasState(turn.clip)) {
        spdlog::warn("CONTENT: no unit with an active animator playing '{}'; the turn is skipped", turn.clip);
        m.gameStatus = turn.end;
        return;
    }
    animator->play(turn.clip, 0, turn.fromStart ? 0.0f : platform::Animator::kContinue);
    m.gameStatus = turn.wait;
}

// End: the finished turn goes into the unit's status, and the game moves on.
void endTurn(Scene1Manager& m, const Turn& turn) {
    switch (turn.crew) {
    case Crew::Jeep:
        m.hammer1Status = static_cast<HAMMER1Status>(turn.done);
        break;
    case Crew::Tank1:
        m.tank1Status = static_cast<TANK1Status>(turn.done);
        break;
    case Crew::Tank2:
        m.tank2Status = static_cast<TANK2Status>(turn.done);
        break;
    }
    m.gameStatus = turn.next;
}

void chooseJeepTurn(Scene1Manager& m) {
    switch (m.hammer1Status) {
    case HAMMER1Status::IDLE:
        m.gameStatus = S::ENEMY_HAMMER1_HOD1_Begin;
        break;
    case HAMMER1Status::HOD1_done:
        m.gameStatus = S::ENEMY_HAMMER1_HOD2_Begin;
        break;
    case HAMMER1Status::HOD2_done:
        m.gameStatus = S::ENEMY_HAMMER1_HOD3_Begin;
        break;
    case HAMMER1Status::HOD3_done:
        m.gameStatus = S::ENEMY_HAMMER1_HOD4_Begin;
        break;
    case HAMMER1Status::HOD4_done:
        m.gameStatus = S::ENEMY_HAMMER1_HOD5_Begin;
        break;
    case HAMMER1Status::HOD5_done:
    case HAMMER1Status::HOD6_done: // never written; replaying the last turn beats waiting here forever
        m.gameStatus = S::ENEMY_HAMMER1_HOD6_Begin;
        break;
    }
}

void chooseTank1Turn(Scene1Manager& m) {
    switch (m.tank1Status) {
    case TANK1Status::IDLE:
        m.gameStatus = S::ENEMY_TANK1_HOD1_Begin;
        break;
    case TANK1Status::HOD1_done:
        m.gameStatus = S::ENEMY_TANK1_HOD2_Begin;
        break;
    case TANK1Status::HOD2_done:
        m.gameStatus = S::ENEMY_TANK1_HOD3_Begin;
        break;
    case TANK1Status::HOD3_done:
        m.gameStatus = S::ENEMY_TANK1_HOD4_Begin;
        break;
    case TANK1Status::HOD4_done: // the church state normally turns this back into HOD3_done
        m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
        break;
    }
}

void chooseTank2Turn(Scene1Manager& m) {
    switch (m.tank2Status) {
    case TANK2Status::IDLE:
        m.gameStatus = S::ENEMY_TANK2_HOD1_Begin;
        break;
    case TANK2Status::HOD1_done:
        m.gameStatus = S::ENEMY_TANK2_HOD2_Begin;
        break;
    case TANK2Status::HOD2_done:
        m.gameStatus = S::ENEMY_TANK2_HOD3_Begin;
        break;
    case TANK2Status::HOD3_done:
        m.gameStatus = S::ENEMY_TANK2_HOD4_Begin;
        break;
    case TANK2Status::HOD4_done:
    case TANK2Status::HOD5_done: // never written; replaying the last turn beats waiting here forever
        m.gameStatus = S::ENEMY_TANK2_HOD5_Begin;
        break;
    }
}

} // namespace

void registerGroundUnitHandlers(battle::DispatchTable& table) {
    table.add(S::ENEMY_HAMMER1_SCENARIO, chooseJeepTurn);
    table.add(S::ENEMY_TANK1_SCENARIO, chooseTank1Turn);
    table.add(S::ENEMY_TANK2_SCENARIO, chooseTank2Turn);
    for (const Turn& turn : kTurns) {
        table.add(turn.begin, beginTurn, turn);
        table.add(turn.end, endTurn, turn);
    }
}

} // namespace units
