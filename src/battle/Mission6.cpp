// Mission 6: the night convoy: three tanks and their air cover before the tunnel.

#include "battle/Missions.h"

#include "battle/DispatchTable.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

// Replaces the material by name. A missing surface and one without a renderer are treated alike: a
// warning, and the other surfaces still change.
void nightWater(const Ref<SceneObject>& water, const std::string& material) {
    if (auto* renderer = water ? water->getComponent<platform::MeshRenderer>() : nullptr)
        renderer->material = material;
    else
        spdlog::warn("CONTENT: a water surface has no mesh renderer for the night water");
}

// No sun, no ambient light, night water and sky: only the lamps and the planes' own lights shine.
// Nothing switches it back; the next reload brings the scene's day.
void night(Scene1Manager& m) {
    game::setActive(m.directionalLight, false);
    platform::Scene& scene = m.object().scene();
    if (auto* settings = scene.findObjectOfType<platform::RenderSettings>()) {
        // Without these settings only the ambient light, the sky and the fog stay as they are; the
        // water, the clouds and the lamps below still change.
        settings->ambientIntensity = 0.0f;
        settings->skyMaterial = m.nightSkyMaterial;
        // Far things fade into the night sky's horizon, not the day's haze.
        if (auto sky =
                platform::MaterialLibrary::of(m.engine().content().contentDir()).get(m.nightSkyMaterial))
            settings->fogColor = sky->horizon;
    } else {
        spdlog::warn("CONTENT: the scene has no RenderSettings; the night keeps its ambient light");
    }
    // The list holds pointers to the members, so the references are not copied, and each surface
    // is handled separately.
    for (const Ref<SceneObject>* water : {&m.water1, &m.water2, &m.water3})
        nightWater(*water, m.nightWaterMaterial);
    game::setActive(m.clouds, false);
    for (const Ref<SceneObject>& lamp : m.M6StreetLights)
        game::setActive(lamp, true);
}

// Prepares the night, the far side and both planes, then waits at INTRO_MISSION6_Continue. The
// convoy is not started here but in intro6End, so the tanks do not drive off while the briefing is
// open.
void intro6Begin(Scene1Manager& m) {
    night(m);
    openFarSide(m);
    game::setActive(m.M5IntroModels, false);
    game::setActive(m.M5enemyBoat, false);
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
    m.missionTimer = 0.0f;
    // The view for the briefing only; intro6End moves the free camera to x = 95 before the plane
    // choice.
    game::place(m.vCam_Free, {-200.0f, 200.0f, -71.0f});
    playMusic(m, kMusicTanks);
    game::playSound("sirenaAirport");
    const float h = m.playerPlanesAirHeight;
    game::place(m.playerPlane1, {60.0f, h, 0.0f});
    game::place(m.playerPlane2, {60.0f, h, -40.0f});
    // The sun and the ambient light are off by now, so the planes need their own lights. Mission 8
    // sets the same lights to false.
    setPlaneLight(m.playerPlane1, true);
    setPlaneLight(m.playerPlane2, true);
    game::setActive(m.playerPlane1, true);
    game::setActive(m.playerPlane2, true);
    // The three covering planes are listed here; the tanks of the convoy are not part of this
    // assignment.
    m.EnemyCharecters = {m.M6enemyPlane1, m.M6enemyPlane2, m.M6enemyPlane3};
    farSideSetUp(m);
    objectivePanel(m, m.panelMission6Info, m.M6TargetText, kM6Russian, kM6English);
    m.gameStatus = S::INTRO_MISSION6_Continue;
}

void intro6End(Scene1Manager& m) {
    game::setActive(m.panelMission6Info, false);
    // Six drones come from four members: yellow and red are each named twice, with different
    // positions.
    spawnDrones(m, {{&Scene1Manager::drone1Red, 75.0f, 45.0f},
                    {&Scene1Manager::drone1Yellow, 216.0f, -75.0f},
                    {&Scene1Manager::drone1Blue, 273.0f, -218.0f},
                    {&Scene1Manager::drone1Green, 217.0f, 78.0f},
                    {&Scene1Manager::drone1Yellow, 128.0f, 56.0f},
                    {&Scene1Manager::drone1Red, 300.0f, -85.0f}});
    game::place(m.vCam_Free, {95.0f, 200.0f, -75.0f});
    // The convoy sets off: each tank's clip drives it to the tunnel.
    game::setActive(m.M6EnemyVechiclesCollection, true);
    game::makeLive(m.vCam_M6Animation);
    // The animation has no End handler; this delayed call is what leaves it. The operation is
    // found by its name, so the string must match the registered one, otherwise the mission would
    // stay in INTRO_MISSION6_ANIMATION_Continue.
    m.invoke("setState_PLAYER_CHOOSING_PLANE_Begin", 7.0f);
    m.gameStatus = S::INTRO_MISSION6_ANIMATION_Continue;
}

} // namespace

void registerMission6Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION6_Begin, intro6Begin);
    table.add(S::INTRO_MISSION6_End, intro6End);
    // Both handlers that use completionOf must pass the same mission number, here 6.
    table.add(S::MISSION6_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(6));
    });
    // Runs for as long as the completion is shown. The player's first plane is passed to focusOr
    // here, where missions 3 and 5 pass an enemy.
    table.add(S::MISSION6_COMPLETED_Continue,
              [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.playerPlane1)); });
    table.add(S::MISSION6_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(6)); });
}

} // namespace battle
