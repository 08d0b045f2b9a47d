// Mission 8: the chemical plant. Its yellow barrels (shot) and trucks (bombed) are the targets; when
// the last one goes the plant blows up, and the completion follows.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

constexpr float kIntroFlyOverSeconds = 5.0f; // the plant shown before the first turn
// Must stay longer than the blasts take: 15 blasts at 0.5 s end after 7.5 s, which leaves about
// 4.5 s before the panel. Raising the count or the interval means checking this value too.
constexpr float kExplosionToPanel = 12.0f;   // s from the first blast's start to the completion panel
constexpr int kPlantBlasts = 15;             // M8PlantExplosion entries that go off
constexpr float kBlastInterval = 0.5f;       // s between two blasts (and before the first)
const glm::vec3 kChurchFlamesAt{410.0f, 32.0f, 394.0f}; // the plant's big fire, over its hall
constexpr float kChurchFlamesGrowth = 5.0f;             // added to each axis of the fire's local scale
constexpr std::size_t kMusicPlant = 6;                  // music[6] plays over the plant

// Every smoke column of the plant, on or off.
void plantSmoke(Scene1Manager& m, bool on) {
    // Empty entries and objects without a particle effect are passed over silently, so a gap in
    // the list does not keep the other columns from changing.
    for (const Ref<SceneObject>& smoke : m.M8plantSmoke) {
        auto* fx = smoke ? smoke->getComponent<platform::ParticleEffect>() : nullptr;
        if (!fx)
            continue;
        if (on)
            fx->play();
        else
            fx->stop();
    }
}

// Sets up the planes, the enemies and the smoking plant behind the briefing. The vehicles and the
// drones appear only in intro8End, once the briefing is over.
void intro8Begin(Scene1Manager& m) {
    farSideSetUp(m);
    game::place(m.vCam_Free, {-200.0f, 200.0f, -71.0f});
    playMusic(m, kMusicPlant);
    const float h = m.playerPlanesAirHeight;
    game::place(m.playerPlane1, {60.0f, h, 0.0f});
    game::place(m.playerPlane2, {60.0f, h, -40.0f});
    // This mission is flown without the planes' lights, so they are switched off explicitly
    // instead of relying on their earlier state.
    setPlaneLight(m.playerPlane1, false);
    setPlaneLight(m.playerPlane2, false);
    game::setActive(m.playerPlane1, true);
    game::setActive(m.playerPlane2, true);
    m.EnemyCharecters = {m.M8enemyPlane1, m.M8enemyPlane2, m.M8enemyPlane3, m.M8enemyPlane4};
    plantSmoke(m, true);
    objectivePanel(m, m.panelMission8Info, m.M8TargetText, kM8Russian, kM8English);
    m.gameStatus = S::INTRO_MISSION8_Continue;
}

void intro8End(Scene1Manager& m) {
    game::setActive(m.panelMission8Info, false);
    // Red and yellow are each used twice, so four members give six drones.
    spawnDrones(m, {{&Scene1Manager::drone1Red, 75.0f, 45.0f},
                    {&Scene1Manager::drone1Yellow, 377.0f, 467.0f},
                    {&Scene1Manager::drone1Blue, 273.0f, 218.0f},
                    {&Scene1Manager::drone1Green, 217.0f, 315.0f},
                    {&Scene1Manager::drone1Yellow, 128.0f, 56.0f},
                    {&Scene1Manager::drone1Red, 391.0f, 200.0f}});
    game::place(m.vCam_Free, {95.0f, 200.0f, -75.0f});
    game::setActive(m.M8EnemyVechiclesCollection, true);
    game::makeLive(m.vCam_M8Plant);
    // Ends the view of the plant after 5 s by calling the operation of this name;
    // INTRO_MISSION8_ANIMATION_Continue has no handler that would move on by itself.
    m.invoke("setState_PLAYER_CHOOSING_PLANE_Begin", kIntroFlyOverSeconds);
    m.gameStatus = S::INTRO_MISSION8_ANIMATION_Continue;
}

// Starts two things that run side by side: the routine with the blasts and the delayed call that
// opens the completion. Neither waits for the other, so only their durations keep them in order.
void plantExploseBegin(Scene1Manager& m) {
    // Disabling the animator stops the crane's movement; if the crane or its animator is missing,
    // the explosion goes ahead anyway.
    if (auto* crane = m.M8Kran ? m.M8Kran->getComponent<platform::Animator>() : nullptr)
        crane->setEnabled(false);
    else
        spdlog::warn("CONTENT: M8Kran has no animator to stop");
    game::makeLive(m.vCam_M8PlantShake);
    m.startRoutine(m.TimerRoutine_PlantExplose());
    m.gameStatus = S::MISSION8_PLANT_EXPLOSE_Continue;
    m.invoke("setState_MISSION8_COMPLETED_Begin", kExplosionToPanel);
}

void completed8Begin(Scene1Manager& m) {
    hideControls(m);
    game::setActive(m.panelInfoBottom, false);
    plantSmoke(m, false);
    // The fire is created once: the reference stored below makes a second pass skip this block.
    // Without a template the completion simply has no fire.
    if (!m.myMediumFlamesChurch && m.myMediumFlames) {
        SceneObject& fire =
            m.object().scene().instantiate(*m.myMediumFlames, kChurchFlamesAt, glm::identity<glm::quat>());
        // Set active explicitly, so the fire shows even if the template it was made from is
        // inactive.
        fire.setActive(true);
        // Adds to the scale instead of multiplying it: a local scale of 1 becomes 6 on each axis,
        // and a scale of 2 becomes 7.
        fire.transform().setLocalScale(fire.transform().localScale() + glm::vec3(kChurchFlamesGrowth));
        if (auto* fx = fire.getComponentInChildren<platform::ParticleEffect>())
            fx->play();
        m.myMediumFlamesChurch = fire;
    }
    completionBegin(m, completionOf(8));
}

} // namespace

// Sets off the blasts one after another, giving control back during each wait, so the game keeps
// running in between.
platform::Routine Scene1Manager::TimerRoutine_PlantExplose() {
    // The counter is raised at the end of the body, not in this line, because the test for the
    // last blast needs the raised value.
    for (int i = 0; i < kPlantBlasts;) {
        // The wait comes before the blast, so the first goes off at about 0.5 s and the fifteenth
        // at about 7.5 s.
        co_await platform::wait(kBlastInterval);
        // The size is checked before the entry is read, so a list shorter than kPlantBlasts is
        // allowed: it costs a warning, while the timing and the sounds stay the same.
        if (static_cast<std::size_t>(i) < M8PlantExplosion.size() && M8PlantExplosion[i]) {
            if (auto* fx = M8PlantExplosion[i]->getComponent<platform::ParticleEffect>())
                fx->play();
        } else {
            spdlog::warn("CONTENT: M8PlantExplosion[{}] is missing", i);
        }
        game::playSound("vzrivBig1");
        // True only in the last round, when i goes from 14 to 15, so the big sound plays once,
        // together with the fifteenth blast.
        if (++i >= kPlantBlasts)
            game::playSound("megaVzriv");
    }
}

void registerMission8Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION8_Begin, intro8Begin);
    table.add(S::INTRO_MISSION8_End, intro8End);
    table.add(S::MISSION8_PLANT_EXPLOSE_Begin, plantExploseBegin);
    table.add(S::MISSION8_COMPLETED_Begin, completed8Begin);
    // The focus is set again on each run, so the camera keeps circling the plant's pivot even if
    // something else changes the focused object.
    table.add(S::MISSION8_COMPLETED_Continue, [](Scene1Manager& m) {
        m.m_focusedObject = m.M8PlantPivot;
        m.orbitCamera(m.M8PlantPivot);
    });
    table.add(S::MISSION8_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(8)); });
}

} // namespace battle
