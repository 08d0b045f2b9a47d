// Mission 2: the search for the barrels on the clock; mission 7 searches the same way.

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
constexpr float kTipSeconds = 3.0f;  // s the tip camera stays before the free camera is back
constexpr float kRayLength = 1.0e6f; // m: a tap ray has no practical limit
constexpr int kBarrelScore = 50;     // score per barrel found

void intro2Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    playMusic(m, kMusicBarrels);
    game::setActive(m.m2barrelsCollection, true);
    game::place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, -15.0f});
    prepareBarrelSearch(m, kMission2Search);
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    game::place(m.vCam_Free, {-468.0f, 202.0f, -88.0f});
    objectivePanel(m, m.panelMission2Info, m.M2TargetText, kM2Russian, kM2English);
    m.gameStatus = S::INTRO_MISSION2_Continue;
}

void intro2End(Scene1Manager& m) {
    game::setActive(m.panelMission2Info, false);
    game::setActive(m.panelM2BarrelsCount, true);
    game::makeLive(m.vCam_Free);
    m.invoke("showM2B1Tip", kBarrelTipDelay);
    m.gameStatus = S::MISSION2_SEARCHING_BARRELS_Begin;
}

std::string barrelCountText(int found, int total) {
    return std::to_string(found) + "/" + std::to_string(total);
}

// The barrel of this search under the first touch, if the tap hit one still to find.
Ref<SceneObject> tappedBarrel(Scene1Manager& m, const BarrelSearch& s) {
    Ref<platform::Camera> cam = m.engine().cameras().mainCamera();
    if (!cam)
        return {};
    platform::RaycastHit hit;
    if (!m.engine().physics().raycast(cam->screenPointToRay(m.engine().input().touch(0).position), kRayLength,
                                      hit) ||
        !hit.collider)
        return {};
    Ref<SceneObject> barrel(&hit.collider->object());
    if (barrel->name().find(s.namePart) == std::string::npos)
        return {};
    // Two fingers lifting in one step see the same point: a barrel is found once.
    const Scene1Manager::ObjectList& left = m.*s.barrels;
    if (std::find(left.begin(), left.end(), barrel) == left.end())
        return {};
    return barrel;
}

} // namespace

const BarrelSearch kMission2Search{
    2,
    "M2barrel",
    &Scene1Manager::M2barrels,
    &Scene1Manager::totalM2BarrelToFind,
    S::MISSION2_SEARCHING_BARRELS_Begin,
    S::MISSION2_SEARCHING_BARRELS_Continue,
    S::MISSION2_SEARCHING_BARRELS_End,
    S::MISSION2_COMPLETED_Begin,
    S::MISSION2_COMPLETED_End,
};

void prepareBarrelSearch(Scene1Manager& m, const BarrelSearch& s) {
    game::setActive(m.playerPlane1, false);
    game::setActive(m.playerPlane2, false);
    game::setActive(m.enemyHammer1, false);
    game::setActive(m.enemyTank1, false);
    game::setActive(m.enemyTank2, false);
    game::setActive(m.panelInfoBottom, false);
    m.*s.total = static_cast<int>((m.*s.barrels).size());
    game::setText(m.textM2BarrelsCount, "0/" + std::to_string(m.*s.total));
}

namespace {

// The counter, the free camera and the menu icon shown, then the search runs.
void barrelSearchBegin(Scene1Manager& m, const BarrelSearch& s) {
    game::setActive(m.panelM2BarrelsCount, true);
    game::makeLive(m.vCam_Free);
    game::setActive(m.buttonMenuIcon, true);
    m.gameStatus = s.searching;
}

// Every step: the clock label, then each finger lifted over a barrel finds it.
void barrelSearchStep(Scene1Manager& m, const BarrelSearch& s) {
    game::setText(m.textM2TimeCount, Scene1Manager::missionTimeText(m.missionTimer));
    Scene1Manager::ObjectList& barrels = m.*s.barrels;
    const int total = m.*s.total;
    for (const platform::Touch& touch : m.engine().input().touches()) {
        if (touch.phase != platform::TouchPhase::Ended)
            continue;
        Ref<SceneObject> barrel = tappedBarrel(m, s);
        if (!barrel)
            continue;
        game::playEffectAt(m.object().scene(), m.mySmallExplosion, barrel->transform().position(),
                           kEffectSeconds, "an explosion");
        game::playSound("vzrivSmall1");
        std::erase(barrels, barrel);
        m.object().scene().destroy(*barrel);
        const int left = static_cast<int>(barrels.size());
        game::setText(m.textM2BarrelsCount, barrelCountText(total - left, total));
        m.addPlayerScore(kBarrelScore);
        if (left == 0)
            m.gameStatus = s.allFound;
    }
}

} // namespace

void addBarrelSearchHandlers(DispatchTable& table, const BarrelSearch& s) {
    table.add(s.begin, [&s](Scene1Manager& m) { barrelSearchBegin(m, s); });
    table.add(s.searching, [&s](Scene1Manager& m) { barrelSearchStep(m, s); });
    table.add(s.allFound, [&s](Scene1Manager& m) { m.gameStatus = s.completedBegin; });
    table.add(s.completedBegin, [&s](Scene1Manager& m) {
        game::setActive(m.panelM2BarrelsCount, false);
        completionBegin(m, completionOf(s.mission));
    });
    table.add(s.completedEnd, [&s](Scene1Manager& m) { completionEnd(m, completionOf(s.mission)); });
}

void showBarrelTip(Scene1Manager& m, const Ref<SceneObject>& barrel, std::string_view tip) {
    if (m.vCamM2B1 && barrel) {
        m.vCamM2B1->follow = barrel;
        m.vCamM2B1->lookAt = barrel;
        m.vCamM2B1->moveToTopOfPrioritySubqueue();
    } else
        spdlog::warn("DIRECTOR: {}: {}", tip, m.vCamM2B1 ? "no barrel left to show" : "vCamM2B1 is not set");
    m.invoke("switchToVcam_Free_Camera", kTipSeconds);
}

void registerMission2Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION2_Begin, intro2Begin);
    table.add(S::INTRO_MISSION2_End, intro2End);
    addBarrelSearchHandlers(table, kMission2Search);
}

void Scene1Manager::showM2B1Tip() {
    // The fourth barrel, as long as the search has one; with fewer the last one left.
    Ref<SceneObject> barrel;
    if (M2barrels.size() > 3)
        barrel = M2barrels[3];
    else if (!M2barrels.empty())
        barrel = M2barrels.back();
    showBarrelTip(*this, barrel, "showM2B1Tip");
}

} // namespace battle
