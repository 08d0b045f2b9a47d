// Mission 3: two tanks on our territory.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

// Puts the board into its starting state and stops at INTRO_MISSION3_Continue. The drones and the
// plane choice wait for intro3End, which runs only once the status has become INTRO_MISSION3_End.
void intro3Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    // Both parts of the plane choice are cleared here because intro3End leads straight to
    // PLAYER_CHOOSING_PLANE_Begin; an earlier choice must not carry over into it.
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
    playMusic(m, kMusicTanks);
    game::playSound("sirenaAirport");
    game::place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, 0.0f});
    game::place(m.playerPlane2, {-508.0f, m.playerPlanesAirHeight, -40.0f});
    game::setActive(m.playerPlane1, true);
    game::setActive(m.playerPlane2, true);
    game::setActive(m.enemyHammer1, false);
    game::setActive(m.m2barrelsCollection, false);
    // The assignment replaces the whole list, so enemies of an earlier mission drop out and just
    // the two tanks remain.
    m.EnemyCharecters = {m.enemyTank1, m.enemyTank2};
    game::setActive(m.enemyTank1, true);
    game::setActive(m.enemyTank2, true);
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    addPlayerPlane2(m);
    game::place(m.vCam_Free, {-453.0f, 202.0f, -75.0f});
    objectivePanel(m, m.panelMission3Info, m.M3TargetText, kM3Russian, kM3English);
    m.gameStatus = S::INTRO_MISSION3_Continue;
}

void intro3End(Scene1Manager& m) {
    spawnDrones(
        m, {{&Scene1Manager::drone1Red, -285.0f, 120.0f}, {&Scene1Manager::drone1Yellow, -328.0f, -288.0f}});
    game::setActive(m.panelMission3Info, false);
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

} // namespace

void registerMission3Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION3_Begin, intro3Begin);
    table.add(S::INTRO_MISSION3_End, intro3End);
    // The number given to completionOf here must be the same as in the MISSION3_COMPLETED_End
    // handler, or the mission would open one completion and close another.
    table.add(S::MISSION3_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(3));
    });
    table.add(S::MISSION3_COMPLETED_Continue,
              [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.enemyTank2)); });
    table.add(S::MISSION3_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(3)); });
}

} // namespace battle
