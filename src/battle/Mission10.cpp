// Mission 10: the enemy base's coordinates carried home, the big rocket and the credits.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "turns/EnemyPlaneManager.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

constexpr float kGroup1FlyIn = 27.0f;    // s from the intro's end to the first group's hand-off
constexpr float kGroup1JetSound = 14.0f; // s into it the jets roar past the camera
constexpr float kGroup2FlyIn = 15.0f;    // s from the gorge crossing to the second group's hand-off
constexpr float kGroup2JetSound = 6.0f;  // s into it
constexpr float kCreditsBaseGone = 3.0f; // s after the credits open the launch site is switched off
constexpr float kGroupYaw = 180.0f;      // degrees: the first group ends facing south

// A null object and an object without an animator end in the same warning; the text in what is
// used just for that log line.
void setAnimatorEnabled(const Ref<SceneObject>& o, bool enabled, const char* what) {
    if (auto* animator = o ? o->getComponent<platform::Animator>() : nullptr)
        animator->setEnabled(enabled);
    else
        spdlog::warn("CONTENT: {} has no animator", what);
}

// A jet takes up its place after its group's fly-in; one shot down meanwhile keeps falling where it
// was hit. True when placed.
bool handOver(const Ref<SceneObject>& jet, const glm::vec3& at) {
    // A jet without an EnemyPlaneManager counts as not crashed and is still placed.
    const auto* pilot = jet ? jet->getComponent<turns::EnemyPlaneManager>() : nullptr;
    if (!jet || (pilot && pilot->planeIsCrashed))
        return false;
    game::place(jet, at);
    return true;
}

void intro10Begin(Scene1Manager& m) {
    farSideSetUp(m);
    game::place(m.vCam_Free, {-200.0f, 200.0f, -71.0f});
    playMusic(m, kMusicIntro);
    const float h = m.playerPlanesAirHeight;
    // The planes stand side by side: same x and height, 29 units apart in z (-113 and -142).
    game::place(m.playerPlane1, {423.0f, h, -113.0f});
    game::place(m.playerPlane2, {423.0f, h, -142.0f});
    for (const Ref<SceneObject>& plane : {m.playerPlane1, m.playerPlane2}) {
        setPlaneLight(plane, false);
        game::setActive(plane, true);
    }
    // Assigning drops whatever the list held before. The second group's four jets are appended
    // later, in M10TriggerGroup2_AnimationEnable.
    m.EnemyCharecters = {m.M10enemyPlane1, m.M10enemyPlane2, m.M10enemyPlane3, m.M10enemyPlane4};
    game::setActive(m.M10GroupVechicle, true);
    game::setActive(m.enemyBaseCoordinates, true);
    game::setActive(m.M9TanksBonusCollection, false);
    game::setActive(m.M9HelicoptersCollection, false);
    game::setActive(m.acidPlantWater, false);
    // Armed again here because the crossing switches it off.
    game::setActive(m.M10TriggerColliderEnemyGroup2, true);
    objectivePanel(m, m.panelMission10Info, m.M10TargetText, kM10Russian, kM10English);
    m.gameStatus = S::INTRO_MISSION10_Continue;
}

void intro10End(Scene1Manager& m) {
    game::setActive(m.panelMission10Info, false);
    // The same drone member may appear more than once: red and yellow each serve two of the six
    // entries.
    spawnDrones(m, {{&Scene1Manager::drone1Red, 537.0f, 7.0f},
                    {&Scene1Manager::drone1Yellow, 585.0f, -36.0f},
                    {&Scene1Manager::drone1Blue, 669.0f, -81.0f},
                    {&Scene1Manager::drone1Green, 672.0f, 11.0f},
                    {&Scene1Manager::drone1Yellow, 616.0f, 81.0f},
                    {&Scene1Manager::drone1Red, 763.0f, 132.0f}});
    game::place(m.vCam_Free, {461.0f, 200.0f, -180.0f});
    game::setActive(m.M10EnemyGroup1, true);
    game::setActive(m.M10EnemyGroup2, false);
    setAnimatorEnabled(m.M10EnemyGroup1, true, "M10EnemyGroup1");
    game::playSound("sirenaAirport");
    game::makeLive(m.vCam_M10AnimationGroup1);
    // Both calls are made by name, so the strings must match the ops registered in
    // reflectMission10. The jets are heard at 14 s and the hand-off follows at 27 s, 13 s later.
    m.invoke("M10Animation1End", kGroup1FlyIn);
    m.invoke("playSoundIstrebitelPolet", kGroup1JetSound);
    // No handler is registered below for this state; the timed M10Animation1End is what ends it.
    m.gameStatus = S::INTRO_MISSION10_ANIMATION_Continue;
}

void rocketLaunchBegin(Scene1Manager& m) {
    hideControls(m);
    game::setActive(m.panelInfoBottom, false);
    setAnimatorEnabled(m.M10BigRocketLaunchBase, true, "M10BigRocketLaunchBase");
    game::makeLive(m.M10VCam1);
    playMusic(m, kMusicRocket);
    m.gameStatus = S::MISSION10_BIG_ROCKET_Launch_Continue;
}

void completed10Begin(Scene1Manager& m) {
    hideControls(m);
    game::setActive(m.panelInfoBottom, false);
    completionBegin(m, completionOf(10));
}

// The last mission pays like the others but stays: the credits replace the reload, and the stored
// mission remains 10, so the next start of the battle plays it again.
void completed10End(Scene1Manager& m) {
    const Completion& c = completionOf(10);
    // The credits open when payCompletion returns true. The state moves on to the credits either
    // way, so the End handler does not run again.
    if (payCompletion(m, c)) {
        m.inventoryCurrentMission = 10;
        game::setActive(m.*c.panel, false);
        game::setActive(m.panelTitri, true);
        // The base stays for the first 3 s of the credits and is then switched off by name through
        // the op in reflectMission10.
        m.invoke("disableM10BigRocketLaunchBase", kCreditsBaseGone);
    }
    m.gameStatus = S::MISSION10_TITRI_Continue;
}

} // namespace

void registerMission10Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION10_Begin, intro10Begin);
    table.add(S::INTRO_MISSION10_End, intro10End);
    table.add(S::MISSION10_BIG_ROCKET_Launch_Begin, rocketLaunchBegin);
    table.add(S::MISSION10_COMPLETED_Begin, completed10Begin);
    table.add(S::MISSION10_COMPLETED_End, completed10End);
}

void Scene1Manager::M10Animation1End() {
    // The animator is switched off before the jets are placed, so that the fly-in clip no longer
    // drives them away from their new positions.
    setAnimatorEnabled(M10EnemyGroup1, false, "M10EnemyGroup1");
    const float h = playerPlanesAirHeight;
    // The three arrays are read in step by index and must keep the same length: i = 1 puts
    // M10enemyPlane2 at x 620, z 370. From one jet to the next x grows by 35 and z falls by 15,
    // which gives a slanted line.
    const Ref<SceneObject> Scene1Manager::*jets[] = {
        &Scene1Manager::M10enemyPlane1, &Scene1Manager::M10enemyPlane2, &Scene1Manager::M10enemyPlane3,
        &Scene1Manager::M10enemyPlane4};
    const float xs[] = {585.0f, 620.0f, 655.0f, 690.0f};
    const float zs[] = {385.0f, 370.0f, 355.0f, 340.0f};
    for (std::size_t i = 0; i < std::size(jets); ++i) {
        const Ref<SceneObject>& jet = this->*jets[i];
        // The turn south applies just to a jet that was placed; one shot down during the fly-in
        // keeps its falling attitude.
        if (handOver(jet, {xs[i], h, zs[i]}))
            jet->transform().setEulerAngles({0.0f, kGroupYaw, 0.0f});
    }
    gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
}

// Starts the second group's fly-in when the gorge is crossed, which can happen in the middle of
// the player's flight. The end of the fly-in is left to M10Animation2End, 15 s later.
void Scene1Manager::M10TriggerGroup2_AnimationEnable() {
    game::setActive(M10EnemyGroup2, true);
    // Appended, not assigned, so the first group's jets stay in the list as enemies.
    for (const Ref<SceneObject>& jet : {M10enemyPlane5, M10enemyPlane6, M10enemyPlane7, M10enemyPlane8})
        EnemyCharecters.push_back(jet);
    setAnimatorEnabled(M10EnemyGroup2, true, "M10EnemyGroup2");
    game::makeLive(vCam_M10AnimationGroup2);
    // Switching the trigger off makes this a single event; a second crossing would append the same
    // four jets again.
    game::setActive(M10TriggerColliderEnemyGroup2, false);
    // Has to be read before the next line overwrites gameStatus, because M10Animation2End needs to
    // know which state to return to.
    M10Group2InterruptedFlight = gameStatus == GameStatus::PLAYER_PLANE_MOVE_Continue;
    gameStatus = GameStatus::INTRO_MISSION10_ANIMATION_Continue;
    invoke("playSoundIstrebitelPolet", kGroup2JetSound);
    invoke("M10Animation2End", kGroup2FlyIn);
}

void Scene1Manager::M10Animation2End() {
    setAnimatorEnabled(M10EnemyGroup2, false, "M10EnemyGroup2");
    const float h = playerPlanesAirHeight;
    // Two jets take the side at z -200 and two the side at z 192. Their rotation is left as the
    // clip ended, unlike the first group's.
    handOver(M10enemyPlane5, {-200.0f, h, -200.0f});
    handOver(M10enemyPlane6, {-150.0f, h, -200.0f});
    handOver(M10enemyPlane7, {-110.0f, h, 192.0f});
    handOver(M10enemyPlane8, {-150.0f, h, 192.0f});
    // A flight cut short by the crossing ends the usual way; otherwise the player's turn comes.
    gameStatus = M10Group2InterruptedFlight ? GameStatus::PLAYER_PLANE_MOVE_Continue
                                            : GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    // Cleared after use, so the flag does not outlive this crossing.
    M10Group2InterruptedFlight = false;
}

void Scene1Manager::playSoundIstrebitelPolet() {
    game::playSound("isrebPolet");
}

void Scene1Manager::disableM10BigRocketLaunchBase() {
    game::setActive(M10BigRocketLaunchBase, false);
}

// The names given to invoke in this mission are registered here, so a renamed op must be changed
// in both places.
void Scene1Manager::reflectMission10(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("M10Animation1End", &Scene1Manager::M10Animation1End)
        .op("M10TriggerGroup2_AnimationEnable", &Scene1Manager::M10TriggerGroup2_AnimationEnable)
        .op("M10Animation2End", &Scene1Manager::M10Animation2End)
        .op("playSoundIstrebitelPolet", &Scene1Manager::playSoundIstrebitelPolet)
        .op("disableM10BigRocketLaunchBase", &Scene1Manager::disableM10BigRocketLaunchBase);
}

} // namespace battle
