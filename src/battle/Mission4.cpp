// Mission 4: the airport defence, three waves on the clock.

#include "battle/Missions.h"

#include "game/Effects.h"

#include "frontend/AudioManager.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"

#include <spdlog/spdlog.h>
#include <string>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;
constexpr float kWave1Limit = 120.0f; // clock at which wave 1 is over
constexpr float kWave2Start = 120.0f; // clock wave 2 starts from
constexpr float kWave2Limit = 360.0f; // clock at which wave 2 is over
constexpr float kWave3Start = 360.0f; // clock wave 3 starts from
constexpr float kWave3Limit = 660.0f; // clock after which wave 3 can end

// A helicopter without its component (or not in the scene) cannot hold the last wave open.
bool helicopterIsDown(const Ref<SceneObject>& helicopter) {
    // The component is found by its name and the flag through its type information, so this code
    // needs no HelicopterManager header. The strings "HelicopterManager" and "isDead" must
    // therefore match the registered names: a renamed field ends in the branch below and counts as
    // down.
    platform::Component* c = helicopter ? helicopter->getComponent("HelicopterManager") : nullptr;
    const platform::FieldInfo* dead = c && c->typeInfo() ? c->typeInfo()->field("isDead") : nullptr;
    if (!dead) {
        // Static, so the warning is logged once per process. Past the limit turretStep asks again
        // on every step and would otherwise flood the log.
        static bool reported = false;
        if (!reported)
            spdlog::warn(
                "DIRECTOR: a helicopter of the last wave has no HelicopterManager; it counts as down");
        reported = true;
        return true;
    }
    // A value that is not a boolean counts as still flying, the opposite of a missing component,
    // and get is reached only for a real boolean.
    const platform::json v = dead->write(*c);
    return v.is_boolean() && v.get<bool>();
}

// The entry for all three waves, not just the first. The common state is set up, then
// M4WavesCompleted picks the intro: 2 jumps to wave 3, 1 jumps to wave 2, and any other value,
// such as 0, shows the briefing of wave 1.
void intro4Wave1Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    playMusic(m, kMusicAirport);
    // Stays off through the waves; the MISSION4_COMPLETED_Begin handler turns it on again.
    game::setActive(m.scrollAndPinch, false);
    const float h = m.playerPlanesAirHeight;
    game::place(m.playerPlane1, {-508.0f, h, 0.0f});
    game::place(m.playerPlane2, {-508.0f, h, -40.0f});
    game::setActive(m.playerPlane1, false);
    game::setActive(m.playerPlane2, false);
    game::setActive(m.enemyHammer1, false);
    game::setActive(m.m2barrelsCollection, false);
    game::setActive(m.enemyTank1, false);
    game::setActive(m.enemyTank2, false);
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyHammer1);
    addPlayerPlane2(m);
    // Russian is the default: this text is set for every language and then replaced if the
    // language is ENG. The player's rank goes in front of both.
    game::setText(m.M4TargetText, m.inventoryPlayerRank + std::string(kM4Russian));
    if (m.gameLanguage == GameLanguage::ENG)
        game::setText(m.M4TargetText, m.inventoryPlayerRank + std::string(kM4English));
    game::setActive(m.Mission4WaveTanks, false);
    game::setActive(m.Mission4WaveHelicopters, false);
    // The counters show what has been used so far and are not reset here, since this code also
    // runs ahead of waves 2 and 3. The reset belongs to wave1Begin.
    game::setText(m.textM4BulletsCount, std::to_string(frontend::AudioManager::M4BulletsUsedForBonus));
    game::setText(m.textM4MissilesCount, std::to_string(m.M4MissilessUsed));
    // Each wave ends with a reload; the process-wide count says which wave this scene plays.
    if (frontend::AudioManager::M4WavesCompleted == 2) {
        // Returning from here leaves panelMission4Info as it is; the briefing is switched on only
        // on the path to wave 1.
        m.gameStatus = S::INTRO_MISSION4_WAVE3_Begin;
        m.skipClockTick();
        return;
    }
    if (frontend::AudioManager::M4WavesCompleted == 1) {
        m.gameStatus = S::INTRO_MISSION4_WAVE2_Begin;
        m.skipClockTick();
        return;
    }
    game::setActive(m.panelMission4Info, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE1_Continue;
}

// What every wave starts with: the turret's controls and camera, no clouds in the way.
void waveSetUp(Scene1Manager& m, bool firstWave) {
    game::setActive(m.clouds, false);
    // A wave opens with the turret's aim on and the missile's aim off, to match the turret control
    // panel and the turret camera set below.
    game::setActive(m.M4TurretAim, true);
    game::setActive(m.M4MissileAim, false);
    game::setActive(m.panelM4AirportTurretControl, true);
    game::setText(m.text1M4TeslaCount, std::to_string(m.inventoryPlayerTesla));
    game::setText(m.text2M4TeslaCount, std::to_string(m.inventoryPlayerTesla));
    // Wave 1 sends drones only, so all ten ground and air attackers are hidden for it. The later
    // waves skip this and bring in their own attackers by delayed calls. The list holds pointers
    // to members, so a new attacker needs just one more entry.
    if (firstWave)
        for (Ref<SceneObject> Scene1Manager::*attacker :
             {&Scene1Manager::M4Hammer1, &Scene1Manager::M4Hammer2, &Scene1Manager::M4Tank1,
              &Scene1Manager::M4Tank2, &Scene1Manager::M4Tank3, &Scene1Manager::M4Tank4,
              &Scene1Manager::M4enemyHelicopter1, &Scene1Manager::M4enemyHelicopter2,
              &Scene1Manager::M4enemyHelicopter3, &Scene1Manager::M4enemyHelicopter4})
            game::setActive(m.*attacker, false);
    game::makeLive(m.vCamM4Turret);
}

// Does nothing if either object is missing, so turretStep can call it for both turrets without
// checks.
void lookAt(const Ref<SceneObject>& turret, const Ref<SceneObject>& aim) {
    if (turret && aim)
        turret->transform().lookAt(aim->transform().position());
}

// Every step of a wave: aiming, the counters, and a clock that this state advances too, so it runs
// at twice the game's pace. The wave is over past its limit (the last one also needs helicopters 2
// and 3 down).
void turretStep(Scene1Manager& m, float limit, bool lastWave, S end) {
    // The turrets' manager is called only while at least one finger is down; the aiming and the
    // labels below are refreshed on every step regardless.
    if (m.engine().input().touchCount() > 0)
        m.callOperation("M4TurretsManager");
    lookAt(m.playerAirportTurret, m.M4TurretAim);
    lookAt(m.playerAirportMissleTurret, m.M4MissileAim);
    game::setText(m.textM4BulletsCount, std::to_string(frontend::AudioManager::M4BulletsUsedForBonus));
    game::setText(m.textM4MissilesCount, std::to_string(m.M4MissilessUsed));
    // The limits are compared with this clock, not with real time. Wave 2 goes from 120 to past
    // 360, which is 240 on the clock but about 120 s of play at the doubled pace.
    m.missionTimer += platform::Time::kFixedDeltaTime;
    // The comparison is strict, and the helicopters are looked at only in the last wave and only
    // after the limit. If the clock shows 700 and helicopter 2 is still flying, the status stays
    // and the next step tests again.
    if (m.missionTimer > limit &&
        (!lastWave || (helicopterIsDown(m.M4enemyHelicopter2) && helicopterIsDown(m.M4enemyHelicopter3))))
        m.gameStatus = end;
}

// Call this after the wave's drone call has been cancelled, otherwise a new drone could appear
// after the sweep.
void clearWave(Scene1Manager& m) {
    destroyAllTagged(m, "enemyDrone");
    destroyAllTagged(m, "missile");
}

// Starts the count of used ammunition for the whole mission: bullets and missiles are set to zero
// here and in no later wave, so the totals are not cut at a wave's start.
void wave1Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    frontend::AudioManager::M4BulletsUsedForBonus = 0;
    game::playSound("sirenaAirport");
    m.M4MissilessUsed = 0;
    waveSetUp(m, true);
    later(m, "M4Wave1DroneInstantiate", 3.0f);
    m.gameStatus = S::MISSION4_WAVE1_Continue;
}

void wave1End(Scene1Manager& m) {
    // Cancelled before clearWave, so no pending call brings in another drone once the tagged
    // objects are gone.
    m.cancelInvoke("M4Wave1DroneInstantiate");
    clearWave(m);
    // Has to be stored before the reload, because intro4Wave1Begin reads it to choose the next
    // wave: with 1 it goes to the intro of wave 2.
    frontend::AudioManager::M4WavesCompleted = 1;
    // The status is set ahead of the call below, so MISSION_RELOADING already holds while
    // ShowRewardedAd runs and no wave handler is selected any more.
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

// Reached by the jump in intro4Wave1Begin. The tank group is there for this camera shot only:
// intro4Wave2End hides it again, and the tanks of the fight are separate objects.
void intro4Wave2Begin(Scene1Manager& m) {
    game::makeLive(m.vCamM4Wave2Intro);
    game::setActive(m.Mission4WaveTanks, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE2_Continue;
}

void intro4Wave2End(Scene1Manager& m) {
    game::setActive(m.Mission4WaveTanks, false);
    m.gameStatus = S::MISSION4_WAVE2_Begin;
}

void wave2Begin(Scene1Manager& m) {
    // intro4Wave1Begin has set the clock to zero, so it is moved to the point where wave 1 ended.
    // Without this, wave 2 would need 360 on the clock instead of 240.
    m.missionTimer = kWave2Start;
    game::playSound("sirenaAirport");
    waveSetUp(m, false);
    later(m, "M4Wave2DroneInstantiate", 3.0f);
    // The two attackers enabled by these calls are the ones wave2End hides; a new one added here
    // needs a matching line there.
    later(m, "M4Hammer1Enable", 15.0f);
    later(m, "M4Tank1Enable", 40.0f);
    m.gameStatus = S::MISSION4_WAVE2_Continue;
}

void wave2End(Scene1Manager& m) {
    m.cancelInvoke("M4Wave2DroneInstantiate");
    game::setActive(m.M4Hammer1, false);
    game::setActive(m.M4Tank1, false);
    clearWave(m);
    // With 2 stored, the next intro4Wave1Begin goes to the intro of wave 3.
    frontend::AudioManager::M4WavesCompleted = 2;
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

void intro4Wave3Begin(Scene1Manager& m) {
    game::makeLive(m.vCamM4Wave3Intro);
    game::setActive(m.Mission4WaveHelicopters, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE3_Continue;
}

void intro4Wave3End(Scene1Manager& m) {
    game::setActive(m.Mission4WaveHelicopters, false);
    m.gameStatus = S::MISSION4_WAVE3_Begin;
}

void wave3Begin(Scene1Manager& m) {
    // Continues from the limit of wave 2, so wave 3 lasts at least 300 on the clock, from 360 to
    // past 660.
    m.missionTimer = kWave3Start;
    game::playSound("sirenaAirport");
    waveSetUp(m, false);
    later(m, "M4Wave3DroneInstantiate", 3.0f);
    // The attackers come in three groups: four after a delay of 1, tank 3 after 60 and the last
    // three after 120. Helicopters 2 and 3, which the end of the wave waits for, are in the first
    // and the last group.
    for (const char* op : {"M4Hammer2Enable", "M4Helicopter1Enable", "M4Helicopter2Enable", "M4Tank2Enable"})
        later(m, op, 1.0f);
    later(m, "M4Tank3Enable", 60.0f);
    for (const char* op : {"M4Tank4Enable", "M4Helicopter3Enable", "M4Helicopter4Enable"})
        later(m, op, 120.0f);
    m.gameStatus = S::MISSION4_WAVE3_Continue;
}

void wave3End(Scene1Manager& m) {
    // Without a name this drops every pending call, not only the drones' one, so no attacker is
    // enabled during the completion. Unlike the first two waves, this one leads on without a
    // reload.
    m.cancelInvoke();
    clearWave(m);
    m.inventoryCurrentMission = 5; // the completion stores the next mission
    m.gameStatus = S::MISSION4_COMPLETED_Begin;
}

// Both control panels are hidden, whichever is in use. Only the explosion depends on the target
// object; the sound and the change of status happen without it too.
void airportDestroyedBegin(Scene1Manager& m) {
    game::setActive(m.panelM4AirportMissleControl, false);
    game::setActive(m.panelM4AirportTurretControl, false);
    if (m.M4playerAirportDeathTarget)
        game::playEffectAt(m.object().scene(), m.myBigExplosion,
                           m.M4playerAirportDeathTarget->transform().position(), kEffectSeconds,
                           "an explosion");
    game::playSound("vzrivStarogoDoma");
    m.gameStatus = S::MISSION4_DESTROY_PLAYER_AIRPORT_Continue;
}

} // namespace

void registerMission4Handlers(DispatchTable& table) {
    table.add(S::INTRO_MISSION4_WAVE1_Begin, intro4Wave1Begin);
    table.add(S::INTRO_MISSION4_WAVE1_End, [](Scene1Manager& m) {
        game::setActive(m.panelMission4Info, false);
        m.gameStatus = S::MISSION4_WAVE1_Begin;
    });
    table.add(S::MISSION4_WAVE1_Begin, wave1Begin);
    // The three waves share turretStep and differ only in the limit, the helicopter condition and
    // the state that follows.
    table.add(S::MISSION4_WAVE1_Continue,
              [](Scene1Manager& m) { turretStep(m, kWave1Limit, false, S::MISSION4_WAVE1_End); });
    table.add(S::MISSION4_WAVE1_End, wave1End);
    table.add(S::INTRO_MISSION4_WAVE2_Begin, intro4Wave2Begin);
    table.add(S::INTRO_MISSION4_WAVE2_End, intro4Wave2End);
    table.add(S::MISSION4_WAVE2_Begin, wave2Begin);
    table.add(S::MISSION4_WAVE2_Continue,
              [](Scene1Manager& m) { turretStep(m, kWave2Limit, false, S::MISSION4_WAVE2_End); });
    table.add(S::MISSION4_WAVE2_End, wave2End);
    table.add(S::INTRO_MISSION4_WAVE3_Begin, intro4Wave3Begin);
    table.add(S::INTRO_MISSION4_WAVE3_End, intro4Wave3End);
    table.add(S::MISSION4_WAVE3_Begin, wave3Begin);
    table.add(S::MISSION4_WAVE3_Continue,
              [](Scene1Manager& m) { turretStep(m, kWave3Limit, true, S::MISSION4_WAVE3_End); });
    table.add(S::MISSION4_WAVE3_End, wave3End);
    table.add(S::MISSION4_COMPLETED_Begin, [](Scene1Manager& m) {
        completionBegin(m, completionOf(4));
        game::setActive(m.scrollAndPinch, true);
    });
    table.add(S::MISSION4_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(4)); });
    table.add(S::MISSION4_DESTROY_PLAYER_AIRPORT_Begin, airportDestroyedBegin);
    // A state that only passes control on, so the failure begins in a later dispatch than the
    // explosion.
    table.add(S::MISSION4_DESTROY_PLAYER_AIRPORT_Continue,
              [](Scene1Manager& m) { m.gameStatus = S::MISSION4_DESTROY_PLAYER_AIRPORT_END; });
    table.add(S::MISSION4_DESTROY_PLAYER_AIRPORT_END, [](Scene1Manager& m) {
        // The focus is set before the status changes, so it is already in place when the shared
        // failure states take over.
        m.m_focusedObject = m.M4playerAirportDeathTarget;
        m.gameStatus = S::MISSION_UNIVERSAL_FAILED_Begin;
    });
}

// Only changes what is on screen. The status is left alone, so wave 1 still starts through
// INTRO_MISSION4_WAVE1_End.
void Scene1Manager::playMission4Wave1Intro() {
    game::setActive(panelMission4Info, false);
    game::makeLive(vCamM4Wave1Intro);
    game::setActive(Mission4Wave1Drones, true);
}

} // namespace battle
