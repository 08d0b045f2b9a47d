// Mission 5: the gorge, three enemy planes and drones.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/CapsuleCollider.h"

#include <spdlog/spdlog.h>
#include <string>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

// The animated scene before the briefing. Its End state does nothing but pass on to
// INTRO_MISSION5_Begin, where intro5Begin puts the models away.
void intro5AnimationBegin(Scene1Manager& m) {
    playMusic(m, kMusicIntro);
    game::playSound("playerAirplaneStart");
    // The models are switched on before their clip is started on them.
    game::setActive(m.M5IntroModels, true);
    game::makeLive(m.vCamM5Intro);
    playFromStart(m.M5IntroModels, "M5Intro1");
    m.gameStatus = S::INTRO_MISSION5_ANIMATION1_Continue;
}

void intro5Begin(Scene1Manager& m) {
    game::setActive(m.M5IntroModels, false);
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
    m.missionTimer = 0.0f;
    game::place(m.vCam_Free, {-225.0f, 200.0f, -75.0f});
    game::playSound("sirenaAirport");
    const float h = m.playerPlanesAirHeight;
    game::place(m.playerPlane1, {-287.0f, h, 0.0f});
    game::place(m.playerPlane2, {-287.0f, h, -40.0f});
    game::setActive(m.playerPlane1, true);
    game::setActive(m.playerPlane2, true);
    // Only planes 2 and 3 are placed, at the height of the player's planes; plane 1 is just
    // switched on and keeps the position it has.
    game::place(m.M5enemyPlane2, {-84.0f, h, -5.0f});
    game::place(m.M5enemyPlane3, {-61.0f, h, -51.0f});
    game::setActive(m.M5enemyPlane1, true);
    game::setActive(m.M5enemyPlane2, true);
    game::setActive(m.M5enemyPlane3, true);
    // Covers both a missing boat and a boat without the collider: either one is logged and the
    // intro goes on.
    if (auto* hull = m.M5enemyBoat ? m.M5enemyBoat->getComponent<platform::CapsuleCollider>() : nullptr)
        hull->setEnabled(true);
    else
        spdlog::warn("CONTENT: M5enemyBoat has no capsule collider");
    game::setActive(m.M5barrel, true);
    game::setActive(m.enemyHammer1, false);
    game::setActive(m.m2barrelsCollection, false);
    game::setActive(m.enemyTank1, false);
    game::setActive(m.enemyTank2, false);
    // Only the three planes are listed as enemies; the boat and the barrel prepared above are not
    // in the list.
    m.EnemyCharecters = {m.M5enemyPlane1, m.M5enemyPlane2, m.M5enemyPlane3};
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyHammer1);
    addPlayerPlane2(m);
    objectivePanel(m, m.panelMission5Info, m.M5TargetText, kM5Russian, kM5English);
    // The briefing has two pages and objectivePanel is given only the first text, so the second is
    // filled in here. Any language other than ENG gets Russian.
    game::setText(m.M5TargetText2,
                  std::string(m.gameLanguage == GameLanguage::ENG ? kM5English2 : kM5Russian2));
    m.gameStatus = S::INTRO_MISSION5_Continue;
}

// Hides both pages, since the briefing can end on the first or, after showPanelMission5Info2, on
// the second.
void intro5End(Scene1Manager& m) {
    game::setActive(m.panelMission5Info, false);
    game::setActive(m.panelMission5Info2, false);
    spawnDrones(m, {{&Scene1Manager::drone1Red, -258.0f, 46.0f},
                    {&Scene1Manager::drone1Yellow, -199.0f, -29.0f},
                    {&Scene1Manager::drone1Blue, -258.0f, -93.0f}});
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

} // namespace

void registerMission5Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION5_ANIMATION1_Begin, intro5AnimationBegin);
    table.add(S::INTRO_MISSION5_ANIMATION1_End,
              [](Scene1Manager& m) { m.gameStatus = S::INTRO_MISSION5_Begin; });
    table.add(S::INTRO_MISSION5_Begin, intro5Begin);
    table.add(S::INTRO_MISSION5_End, intro5End);
    // The controls go away before the completion starts; the Continue state then only moves the
    // camera.
    table.add(S::MISSION5_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(5));
    });
    table.add(S::MISSION5_COMPLETED_Continue,
              [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.M5enemyPlane1)); });
    table.add(S::MISSION5_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(5)); });
}

void Scene1Manager::showPanelMission5Info2() {
    // Only while the briefing waits: a stray call later must not bring the page back.
    if (gameStatus != GameStatus::INTRO_MISSION5_Continue)
        return;
    // The first page is hidden as the second appears, so the two never overlap.
    game::setActive(panelMission5Info, false);
    game::setActive(panelMission5Info2, true);
}

} // namespace battle
