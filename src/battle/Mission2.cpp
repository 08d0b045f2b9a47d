// Mission 2: the search for the barrels on the clock.

#include "battle/Missions.h"

#include "game/Effects.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <string>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;
constexpr float kTipDelay = 3.0f;    // s from the search's start to the barrel tip
constexpr float kTipSeconds = 3.0f;  // s the tip camera stays before the free camera is back
constexpr float kRayLength = 1.0e6f; // m: a tap ray has no practical limit
constexpr int kBarrelScore = 50;     // score per barrel found

std::string barrelCountText(int found, int total) {
    return std::to_string(found) + "/" + std::to_string(total);
}

void intro2Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    playMusic(m, kMusicBarrels);
    game::setActive(m.m2barrelsCollection, true);
    game::place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, -15.0f});
    game::setActive(m.playerPlane1, false);
    game::setActive(m.playerPlane2, false);
    game::setActive(m.enemyHammer1, false);
    game::setActive(m.enemyTank1, false);
    game::setActive(m.enemyTank2, false);
    game::setActive(m.panelInfoBottom, false);
    m.totalM2BarrelToFind = static_cast<int>(m.M2barrels.size());
    game::setText(m.textM2BarrelsCount, "0/" + std::to_string(m.totalM2BarrelToFind));
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    game::place(m.vCam_Free, {-468.0f, 202.0f, -88.0f});
    objectivePanel(m, m.panelMission2Info, m.M2TargetText, kM2Russian, kM2English);
    m.gameStatus = S::INTRO_MISSION2_Continue;
}

void intro2End(Scene1Manager& m) {
    game::setActive(m.panelMission2Info, false);
    game::setActive(m.panelM2BarrelsCount, true);
    game::makeLive(m.vCam_Free);
    m.invoke("showM2B1Tip", kTipDelay);
    m.gameStatus = S::MISSION2_SEARCHING_BARRELS_Begin;
}

void searchBegin(Scene1Manager& m) {
    game::setActive(m.panelM2BarrelsCount, true);
    game::makeLive(m.vCam_Free);
    game::setActive(m.buttonMenuIcon, true);
    m.gameStatus = S::MISSION2_SEARCHING_BARRELS_Continue;
}

// The barrel under the first touch, if the tap hit one still to find.
Ref<SceneObject> tappedBarrel(Scene1Manager& m) {
    Ref<platform::Camera> cam = m.engine().cameras().mainCamera();
    if (!cam)
        return {};
    platform::RaycastHit hit;
    if (!m.engine().physics().raycast(cam->screenPointToRay(m.engine().input().touch(0).position), kRayLength,
                                      hit) ||
        !hit.collider)
        return {};
    Ref<SceneObject> barrel(&hit.collider->object());
    if (barrel->name().find("M2barrel") == std::string::npos)
        return {};
    // Two fingers lifting in one step see the same point: a barrel is found once.
    if (std::find(m.M2barrels.begin(), m.M2barrels.end(), barrel) == m.M2barrels.end())
        return {};
    return barrel;
}

void searchContinue(Scene1Manager& m) {
    game::setText(m.textM2TimeCount, Scene1Manager::missionTimeText(m.missionTimer));
    for (const platform::Touch& touch : m.engine().input().touches()) {
        if (touch.phase != platform::TouchPhase::Ended)
            continue;
        Ref<SceneObject> barrel = tappedBarrel(m);
        if (!barrel)
            continue;
        game::playEffectAt(m.object().scene(), m.mySmallExplosion, barrel->transform().position(),
                           kEffectSeconds, "an explosion");
        game::playSound("vzrivSmall1");
        std::erase(m.M2barrels, barrel);
        m.object().scene().destroy(*barrel);
        const int left = static_cast<int>(m.M2barrels.size());
        game::setText(m.textM2BarrelsCount,
                      barrelCountText(m.totalM2BarrelToFind - left, m.totalM2BarrelToFind));
        m.addPlayerScore(kBarrelScore);
        if (left == 0)
            m.gameStatus = S::MISSION2_SEARCHING_BARRELS_End;
    }
}

} // namespace

void registerMission2Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION2_Begin, intro2Begin);
    table.add(S::INTRO_MISSION2_End, intro2End);
    table.add(S::MISSION2_SEARCHING_BARRELS_Begin, searchBegin);
    table.add(S::MISSION2_SEARCHING_BARRELS_Continue, searchContinue);
    table.add(S::MISSION2_SEARCHING_BARRELS_End,
              [](Scene1Manager& m) { m.gameStatus = S::MISSION2_COMPLETED_Begin; });
    table.add(S::MISSION2_COMPLETED_Begin, [](Scene1Manager& m) {
        game::setActive(m.panelM2BarrelsCount, false);
        completionBegin(m, completionOf(2));
    });
    table.add(S::MISSION2_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(2)); });
}

void Scene1Manager::showM2B1Tip() {
    // The fourth barrel, as long as the search has one; with fewer the last one left.
    Ref<SceneObject> barrel;
    if (M2barrels.size() > 3)
        barrel = M2barrels[3];
    else if (!M2barrels.empty())
        barrel = M2barrels.back();
    if (vCamM2B1 && barrel) {
        vCamM2B1->follow = barrel;
        vCamM2B1->lookAt = barrel;
        vCamM2B1->moveToTopOfPrioritySubqueue();
    } else
        spdlog::warn("DIRECTOR: showM2B1Tip: {}",
                     vCamM2B1 ? "no barrel left to show" : "vCamM2B1 is not set");
    invoke("switchToVcam_Free_Camera", kTipSeconds);
}

} // namespace battle
