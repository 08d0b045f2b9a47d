// Mission 9: the four helicopters of the enemy base.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

constexpr float kTakeOffSeconds = 11.0f; // the take-off clip's length: then the player's first turn

// Sets up the map behind the objective panel, then moves the status on so the set-up is not
// repeated.
void intro9Begin(Scene1Manager& m) {
    farSideSetUp(m);
    game::place(m.vCam_Free, {-200.0f, 200.0f, -71.0f});
    playMusic(m, kMusicBarrels);
    const float h = m.playerPlanesAirHeight;
    game::place(m.playerPlane1, {60.0f, h, 0.0f});
    game::place(m.playerPlane2, {60.0f, h, -40.0f});
    setPlaneLight(m.playerPlane1, false);
    setPlaneLight(m.playerPlane2, false);
    game::setActive(m.playerPlane1, true);
    game::setActive(m.playerPlane2, true);
    // The whole list is replaced, so no earlier entry survives. mission9Won takes an empty list
    // for victory, so the four must be in it before checkIfMissionEnd is next asked.
    m.EnemyCharecters = {m.M9enemyHeli1, m.M9enemyHeli2, m.M9enemyHeli3, m.M9enemyHeli4};
    game::setActive(m.M9TanksBonusCollection, true);
    game::setActive(m.acidPlantWater, false);
    objectivePanel(m, m.panelMission9Info, m.M9TargetText, kM9Russian, kM9English);
    m.gameStatus = S::INTRO_MISSION9_Continue;
}

void intro9End(Scene1Manager& m) {
    game::setActive(m.panelMission9Info, false);
    // Six copies from four templates, red and yellow twice. A row gives only x and z; spawnDrones
    // supplies the height and skips a row whose template is empty, with a warning.
    spawnDrones(m, {{&Scene1Manager::drone1Red, 104.0f, -78.0f},
                    {&Scene1Manager::drone1Yellow, 168.0f, -107.0f},
                    {&Scene1Manager::drone1Blue, 223.0f, -119.0f},
                    {&Scene1Manager::drone1Green, 307.0f, -73.0f},
                    {&Scene1Manager::drone1Yellow, 255.0f, -74.0f},
                    {&Scene1Manager::drone1Red, 215.0f, -44.0f}});
    game::place(m.vCam_Free, {95.0f, 200.0f, -75.0f});
    game::setActive(m.M9EnemyVechiclesCollection, true);
    game::makeLive(m.vCam_M9HeliPad);
    // The helicopters lift off their pads; the delayed call stops the clip where the turns begin.
    if (auto* animator = m.M9EnemyVechiclesCollection
                             ? m.M9EnemyVechiclesCollection->getComponent<platform::Animator>()
                             : nullptr)
        animator->setEnabled(true);
    else
        spdlog::warn("CONTENT: M9EnemyVechiclesCollection has no animator; the helicopters do not take off");
    // Scheduled even when no animator was found, so the mission still reaches the player's first
    // turn after the same 11 s.
    m.invoke("setState_PLAYER_CHOOSING_PLANE_Begin", kTakeOffSeconds);
    m.gameStatus = S::INTRO_MISSION9_ANIMATION_Continue;
}

} // namespace

void registerMission9Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION9_Begin, intro9Begin);
    table.add(S::INTRO_MISSION9_End, intro9End);
    // checkIfMissionEnd writes this state once the enemy list is empty. The bonus needs exactly
    // two entries in PlayerCharecters, counting the playerPlane2 that farSideSetUp added: with
    // both left the score is 350 + 500 = 850, with one it is 350.
    table.add(S::MISSION9_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        game::setActive(m.panelInfoBottom, false);
        completionBegin(m, completionOf(9));
    });
    table.add(S::MISSION9_COMPLETED_Continue,
              [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.playerPlane1)); });
    // A second End pays nothing and shows no advert; it only sets MISSION_RELOADING again.
    table.add(S::MISSION9_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(9)); });
}

} // namespace battle
