// Mission 7: the poison barrels in the rain, on the far side of the gorge. The search is mission 2's
// with mission 7's barrels; it cannot be lost, only be slower than the bonus allows.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "platform/effects/ParticleEffect.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

using S = GameStatus;

const BarrelSearch kMission7Search{
    7,
    "M7barrel",
    &Scene1Manager::M7barrels,
    &Scene1Manager::totalM7BarrelToFind,
    S::MISSION7_SEARCHING_BARRELS_Begin,
    S::MISSION7_SEARCHING_BARRELS_Continue,
    S::MISSION7_SEARCHING_BARRELS_End,
    S::MISSION7_COMPLETED_Begin,
    S::MISSION7_COMPLETED_End,
};

void intro7Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    playMusic(m, kMusicBarrels);
    openFarSide(m);
    game::setActive(m.cameraRain, true);
    game::setActive(m.M5enemyBoat, false);
    game::setActive(m.m7barrelsCollection, true);
    prepareBarrelSearch(m, kMission7Search);
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyTank1);
    objectivePanel(m, m.panelMission7Info, m.M7TargetText, kM7Russian, kM7English);
    // The chemical plant on the far side smokes while the barrels are searched for.
    for (const auto& smoke : m.M8plantSmoke)
        if (auto* effect = smoke ? smoke->getComponent<platform::ParticleEffect>() : nullptr)
            effect->play();
    m.gameStatus = S::INTRO_MISSION7_Continue;
}

void intro7End(Scene1Manager& m) {
    game::setActive(m.panelMission7Info, false); // the panel's button closes it, as in mission 2
    game::setActive(m.panelM2BarrelsCount, true);
    game::place(m.vCam_Free, {120.0f, 200.0f, -75.0f});
    game::makeLive(m.vCam_Free);
    m.invoke("showM7B1Tip", kBarrelTipDelay);
    m.gameStatus = S::MISSION7_SEARCHING_BARRELS_Begin;
}

} // namespace

void registerMission7Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION7_Begin, intro7Begin);
    table.add(S::INTRO_MISSION7_End, intro7End);
    addBarrelSearchHandlers(table, kMission7Search);
}

// The tip shows the first barrel still in the list.
void Scene1Manager::showM7B1Tip() {
    showBarrelTip(*this, M7barrels.empty() ? platform::Ref<platform::SceneObject>() : M7barrels.front(),
                  "showM7B1Tip");
}

void Scene1Manager::reflectMission7(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("showM7B1Tip", &Scene1Manager::showM7B1Tip);
}

} // namespace battle
