// Mission 1: the jeep in the town, its turns against the player's bombs; the intro's three cut-scenes.

#include "battle/Missions.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

// Resets the town for mission 1 and shows the objective. A Begin handler moves the state on
// itself, so it does its work once. registerMission1Handlers adds nothing for the Continue state
// set here, so the intro waits until INTRO_MISSION1_End is written.
void intro1Begin(Scene1Manager& m) {
    playMusic(m, kMusicIntro);
    game::playSound("sirenaAirport");
    game::place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, -15.0f});
    // The clips use their own model, so the real plane stays hidden until intro1Animation3End
    // shows it.
    game::setActive(m.playerPlane1, false);
    game::setActive(m.playerPlane2, false);
    game::setActive(m.enemyHammer1, true);
    game::setActive(m.m2barrelsCollection, false);
    game::setActive(m.enemyTank1, false);
    game::setActive(m.enemyTank2, false);
    // Both counters start from zero again, so a replay does not inherit the last attempt's
    // numbers.
    m.hotelWasShootedCount = 0;
    m.mission1PlayerHODCount = 0;
    game::place(m.vCam_Free, {-468.0f, 202.0f, -88.0f});
    objectivePanel(m, m.panelMission1Info, m.M1TargetText, kM1Russian, kM1English);
    m.gameStatus = S::INTRO_MISSION1_Continue;
}

// The objective panel's button leaves; the panel must not cover what comes next.
void intro1End(Scene1Manager& m) {
    game::setActive(m.panelMission1Info, false);
    // An entry picks its drone by pointer to member, followed by two coordinates; no height is
    // given here.
    spawnDrones(
        m, {{&Scene1Manager::drone1Red, -485.0f, 222.0f}, {&Scene1Manager::drone1Yellow, -380.0f, 279.0f}});
    m.gameStatus = S::INTRO_MISSION1_ANIMATION1_Begin;
}

void intro1Animation1Begin(Scene1Manager& m) {
    game::makeLive(m.vCam_Intro_Mission1_Anim1);
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro1");
    // This sound is stopped in intro1Animation1End, so the clip has to finish through that state
    // or the propeller is not silenced.
    game::playSound("propellerIntroAnim1");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION1_Continue;
}

void intro1Animation1End(Scene1Manager& m) {
    game::stopSound("propellerIntroAnim1");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION2_Begin;
}

void intro1Animation2Begin(Scene1Manager& m) {
    game::makeLive(m.vCam_Intro_Mission1_Anim2);
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro2");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION2_Continue;
}

void intro1Animation3Begin(Scene1Manager& m) {
    game::makeLive(m.vCam_Intro_Mission1_Anim3);
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro3");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION3_Continue;
}

// Undoes what the cut-scenes left behind: the fade panel raised by
// Mission1IntroAnimManager::darkIn and the siren started in intro1Begin. Model and panel are
// rewound so that another run starts from their first frame, and then the player's first turn
// begins.
void intro1Animation3End(Scene1Manager& m) {
    game::setActive(m.playerPlane1, true);
    game::setActive(m.panelDarkIn, false);
    rewind(m.Mission1_Intro_Anim_Model);
    rewind(m.panelDarkIn);
    game::stopSound("sirenaAirport");
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

} // namespace

void registerMission1Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION1_Begin, intro1Begin);
    table.add(S::INTRO_MISSION1_End, intro1End);
    table.add(S::INTRO_MISSION1_ANIMATION1_Begin, intro1Animation1Begin);
    table.add(S::INTRO_MISSION1_ANIMATION1_End, intro1Animation1End);
    table.add(S::INTRO_MISSION1_ANIMATION2_Begin, intro1Animation2Begin);
    // The second clip leaves nothing to clean up, so its end leads straight to the third.
    table.add(S::INTRO_MISSION1_ANIMATION2_End,
              [](Scene1Manager& m) { m.gameStatus = S::INTRO_MISSION1_ANIMATION3_Begin; });
    table.add(S::INTRO_MISSION1_ANIMATION3_Begin, intro1Animation3Begin);
    table.add(S::INTRO_MISSION1_ANIMATION3_End, intro1Animation3End);
    table.add(S::MISSION1_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(1));
    });
    // The state is left unchanged, so the camera keeps circling the jeep until the panel's button
    // writes the End state.
    table.add(S::MISSION1_COMPLETED_Continue, [](Scene1Manager& m) { m.orbitCamera(m.enemyHammer1); });
    table.add(S::MISSION1_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(1)); });
}

} // namespace battle
