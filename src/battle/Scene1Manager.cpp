#include "battle/Scene1Manager.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace battle {

namespace {

std::array<Scene1Manager::Handler, static_cast<std::size_t>(kGameStatusCount)>& handlerSlots() {
    static std::array<Scene1Manager::Handler, static_cast<std::size_t>(kGameStatusCount)> slots{};
    return slots;
}

// States the dispatch sends straight to the start of the player's turn, without a handler.
constexpr bool returnsToPlayerTurn(GameStatus s) {
    switch (s) {
    case GameStatus::PLAYER_PLANE_COLIDED_COMMON_OBSTACLE_End:
    case GameStatus::PLAYER_PLANE_FALL_ON_GROUND_End:
    case GameStatus::CHURCH_WAS_FIRED_BY_TANK_End:
    case GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_end:
    case GameStatus::GO_TO_SHOP_End:
        return true;
    default:
        return false;
    }
}

// Two digits with the sign in front, as a time span's components print.
std::string twoDigits(long long v) {
    return fmt::format("{}{:02d}", v < 0 ? "-" : "", std::llabs(v));
}

// The sound registry is found by its registered name, so the battle needs no front-end header.
constexpr const char* kSoundRegistryType = "AudioManager";

constexpr float kOrbitDegreesPerSecond = 5.0f; // completion and failure camera orbit

} // namespace

void Scene1Manager::reflect(platform::TypeBuilder<Scene1Manager>& t) {
    // Tuning values the scene sets.
    t.field("doMouseInput", &Scene1Manager::doMouseInput);
    t.field("playerPlanesAirHeight", &Scene1Manager::playerPlanesAirHeight);
    t.field("M4TurretAimspeed", &Scene1Manager::M4TurretAimspeed);
    t.field("m_focusedObject", &Scene1Manager::m_focusedObject);
    t.field("adUnitIdRewardedYandex", &Scene1Manager::adUnitIdRewardedYandex);
    t.field("adUnitIdInterstitialYandex", &Scene1Manager::adUnitIdInterstitialYandex);
    t.field("adUnitIdBannerYandex", &Scene1Manager::adUnitIdBannerYandex);
    t.field("adUnitIdRewardedGoogle", &Scene1Manager::adUnitIdRewardedGoogle);
    t.field("adUnitIdInterstitialGoogle", &Scene1Manager::adUnitIdInterstitialGoogle);
    t.field("adKeywordRewardedGoogle", &Scene1Manager::adKeywordRewardedGoogle);
    t.field("adKeywordInterstitialGoogle", &Scene1Manager::adKeywordInterstitialGoogle);
    // Player and enemy units.
    t.field("PlayerCharecters", &Scene1Manager::PlayerCharecters);
    t.field("EnemyCharecters", &Scene1Manager::EnemyCharecters);
    t.field("playerPlane1", &Scene1Manager::playerPlane1);
    t.field("playerPlane2", &Scene1Manager::playerPlane2);
    t.field("enemyHammer1", &Scene1Manager::enemyHammer1);
    t.field("enemyTank1", &Scene1Manager::enemyTank1);
    t.field("enemyTank2", &Scene1Manager::enemyTank2);
    t.field("M5enemyPlane1", &Scene1Manager::M5enemyPlane1);
    t.field("M5enemyPlane2", &Scene1Manager::M5enemyPlane2);
    t.field("M5enemyPlane3", &Scene1Manager::M5enemyPlane3);
    t.field("M5enemyBoat", &Scene1Manager::M5enemyBoat);
    t.field("M5barrel", &Scene1Manager::M5barrel);
    t.field("M6enemyPlane1", &Scene1Manager::M6enemyPlane1);
    t.field("M6enemyPlane2", &Scene1Manager::M6enemyPlane2);
    t.field("M6enemyPlane3", &Scene1Manager::M6enemyPlane3);
    t.field("M6enemyTank1", &Scene1Manager::M6enemyTank1);
    t.field("M6enemyTank2", &Scene1Manager::M6enemyTank2);
    t.field("M6enemyTank3", &Scene1Manager::M6enemyTank3);
    t.field("M8enemyPlane1", &Scene1Manager::M8enemyPlane1);
    t.field("M8enemyPlane2", &Scene1Manager::M8enemyPlane2);
    t.field("M8enemyPlane3", &Scene1Manager::M8enemyPlane3);
    t.field("M8enemyPlane4", &Scene1Manager::M8enemyPlane4);
    t.field("M8EnemyUnits", &Scene1Manager::M8EnemyUnits);
    t.field("M9enemyHeli1", &Scene1Manager::M9enemyHeli1);
    t.field("M9enemyHeli2", &Scene1Manager::M9enemyHeli2);
    t.field("M9enemyHeli3", &Scene1Manager::M9enemyHeli3);
    t.field("M9enemyHeli4", &Scene1Manager::M9enemyHeli4);
    t.field("M10enemyPlane1", &Scene1Manager::M10enemyPlane1);
    t.field("M10enemyPlane2", &Scene1Manager::M10enemyPlane2);
    t.field("M10enemyPlane3", &Scene1Manager::M10enemyPlane3);
    t.field("M10enemyPlane4", &Scene1Manager::M10enemyPlane4);
    t.field("M10enemyPlane5", &Scene1Manager::M10enemyPlane5);
    t.field("M10enemyPlane6", &Scene1Manager::M10enemyPlane6);
    t.field("M10enemyPlane7", &Scene1Manager::M10enemyPlane7);
    t.field("M10enemyPlane8", &Scene1Manager::M10enemyPlane8);
    t.field("M4Hammer1", &Scene1Manager::M4Hammer1);
    t.field("M4Hammer2", &Scene1Manager::M4Hammer2);
    t.field("M4Tank1", &Scene1Manager::M4Tank1);
    t.field("M4Tank2", &Scene1Manager::M4Tank2);
    t.field("M4Tank3", &Scene1Manager::M4Tank3);
    t.field("M4Tank4", &Scene1Manager::M4Tank4);
    t.field("M4enemyHelicopter1", &Scene1Manager::M4enemyHelicopter1);
    t.field("M4enemyHelicopter2", &Scene1Manager::M4enemyHelicopter2);
    t.field("M4enemyHelicopter3", &Scene1Manager::M4enemyHelicopter3);
    t.field("M4enemyHelicopter4", &Scene1Manager::M4enemyHelicopter4);
    // Groups switched on and off per mission.
    t.field("m2barrelsCollection", &Scene1Manager::m2barrelsCollection);
    t.field("M2barrels", &Scene1Manager::M2barrels);
    t.field("m7barrelsCollection", &Scene1Manager::m7barrelsCollection);
    t.field("M7barrels", &Scene1Manager::M7barrels);
    t.field("Mission4Wave1Drones", &Scene1Manager::Mission4Wave1Drones);
    t.field("Mission4WaveTanks", &Scene1Manager::Mission4WaveTanks);
    t.field("Mission4WaveHelicopters", &Scene1Manager::Mission4WaveHelicopters);
    t.field("M5IntroModels", &Scene1Manager::M5IntroModels);
    t.field("M6EnemyVechiclesCollection", &Scene1Manager::M6EnemyVechiclesCollection);
    t.field("M6StreetLights", &Scene1Manager::M6StreetLights);
    t.field("M8EnemyVechiclesCollection", &Scene1Manager::M8EnemyVechiclesCollection);
    t.field("M8PlantExplosion", &Scene1Manager::M8PlantExplosion);
    t.field("M8plantSmoke", &Scene1Manager::M8plantSmoke);
    t.field("M8PlantPivot", &Scene1Manager::M8PlantPivot);
    t.field("M8Kran", &Scene1Manager::M8Kran);
    t.field("M9EnemyVechiclesCollection", &Scene1Manager::M9EnemyVechiclesCollection);
    t.field("M9TanksBonusCollection", &Scene1Manager::M9TanksBonusCollection);
    t.field("M9HelicoptersCollection", &Scene1Manager::M9HelicoptersCollection);
    t.field("acidPlantWater", &Scene1Manager::acidPlantWater);
    t.field("M10BigRocketLaunchBase", &Scene1Manager::M10BigRocketLaunchBase);
    t.field("M10EnemyGroup1", &Scene1Manager::M10EnemyGroup1);
    t.field("M10EnemyGroup2", &Scene1Manager::M10EnemyGroup2);
    t.field("M10TriggerColliderEnemyGroup2", &Scene1Manager::M10TriggerColliderEnemyGroup2);
    t.field("M10GroupVechicle", &Scene1Manager::M10GroupVechicle);
    t.field("enemyBaseCoordinates", &Scene1Manager::enemyBaseCoordinates);
    t.field("Mission1_Intro_Anim_Model", &Scene1Manager::Mission1_Intro_Anim_Model);
    t.field("shlakBaum1", &Scene1Manager::shlakBaum1);
    t.field("shlakBaum2", &Scene1Manager::shlakBaum2);
    t.field("holelBuilding", &Scene1Manager::holelBuilding);
    t.field("churchBuilding", &Scene1Manager::churchBuilding);
    t.field("domPomeshekaBilding", &Scene1Manager::domPomeshekaBilding);
    t.field("M4playerAirportDeathTarget", &Scene1Manager::M4playerAirportDeathTarget);
    t.field("M4AirportElectricity", &Scene1Manager::M4AirportElectricity);
    t.field("playerAirportTurret", &Scene1Manager::playerAirportTurret);
    t.field("playerAirportMissleTurret", &Scene1Manager::playerAirportMissleTurret);
    t.field("M4TurretAim", &Scene1Manager::M4TurretAim);
    t.field("M4MissileAim", &Scene1Manager::M4MissileAim);
    t.field("M4missle", &Scene1Manager::M4missle);
    t.field("M4missleLaunchBase", &Scene1Manager::M4missleLaunchBase);
    t.field("M4buttonMissileLaunch", &Scene1Manager::M4buttonMissileLaunch);
    // Templates copied at run time.
    t.field("drone1Red", &Scene1Manager::drone1Red);
    t.field("drone1Green", &Scene1Manager::drone1Green);
    t.field("drone1Blue", &Scene1Manager::drone1Blue);
    t.field("drone1Yellow", &Scene1Manager::drone1Yellow);
    t.field("myBigExplosion", &Scene1Manager::myBigExplosion);
    t.field("mySmallExplosion", &Scene1Manager::mySmallExplosion);
    t.field("mySmokeWhiteLight", &Scene1Manager::mySmokeWhiteLight);
    t.field("myBlackSmokeEffect", &Scene1Manager::myBlackSmokeEffect);
    t.field("myMediumFlames", &Scene1Manager::myMediumFlames);
    t.field("myFlameThrower", &Scene1Manager::myFlameThrower);
    t.field("playerPlaneBullet", &Scene1Manager::playerPlaneBullet);
    t.field("playerPlaneBombTemplate", &Scene1Manager::playerPlaneBombTemplate);
    // World and camera rig.
    t.field("directionalLight", &Scene1Manager::directionalLight);
    t.field("clouds", &Scene1Manager::clouds);
    t.field("cameraRain", &Scene1Manager::cameraRain);
    t.field("water1", &Scene1Manager::water1);
    t.field("water2", &Scene1Manager::water2);
    t.field("water3", &Scene1Manager::water3);
    t.field("nightWaterMaterial", &Scene1Manager::nightWaterMaterial);
    t.field("nightSkyMaterial", &Scene1Manager::nightSkyMaterial);
    t.field("scrollAndPinch", &Scene1Manager::scrollAndPinch);
    t.field("cameraRotationPivot", &Scene1Manager::cameraRotationPivot);
    t.field("music", &Scene1Manager::music);
    // Virtual cameras.
    t.field("vCam_Free", &Scene1Manager::vCam_Free);
    t.field("vCam_PlayerPlane1", &Scene1Manager::vCam_PlayerPlane1);
    t.field("vCam_PlayerPlane2", &Scene1Manager::vCam_PlayerPlane2);
    t.field("vCam_EnemyPlane1", &Scene1Manager::vCam_EnemyPlane1);
    t.field("vCam_EnemyPlane2", &Scene1Manager::vCam_EnemyPlane2);
    t.field("vCam_EnemyPlane3", &Scene1Manager::vCam_EnemyPlane3);
    t.field("vCam_EnemyPlane4", &Scene1Manager::vCam_EnemyPlane4);
    t.field("vCam_PlayerCrahedPlaneFollow", &Scene1Manager::vCam_PlayerCrahedPlaneFollow);
    t.field("vCam_EnemyHammer1_1", &Scene1Manager::vCam_EnemyHammer1_1);
    t.field("vCam_EnemyHammer1_2", &Scene1Manager::vCam_EnemyHammer1_2);
    t.field("vCam_EnemyHammer1_4", &Scene1Manager::vCam_EnemyHammer1_4);
    t.field("vCam_EnemyHammer1_6", &Scene1Manager::vCam_EnemyHammer1_6);
    t.field("vCam_EnemyTank1_1", &Scene1Manager::vCam_EnemyTank1_1);
    t.field("vCam_EnemyTank1_2", &Scene1Manager::vCam_EnemyTank1_2);
    t.field("vCam_EnemyTank1_3", &Scene1Manager::vCam_EnemyTank1_3);
    t.field("vCam_EnemyTank2_1", &Scene1Manager::vCam_EnemyTank2_1);
    t.field("vCam_EnemyTank2_2", &Scene1Manager::vCam_EnemyTank2_2);
    t.field("vCam_EnemyTank2_3", &Scene1Manager::vCam_EnemyTank2_3);
    t.field("vCam_EnemyTank2_4", &Scene1Manager::vCam_EnemyTank2_4);
    t.field("vCam_Church", &Scene1Manager::vCam_Church);
    t.field("vCam_Player_Plane_Bomb", &Scene1Manager::vCam_Player_Plane_Bomb);
    t.field("vCam_Intro_Mission", &Scene1Manager::vCam_Intro_Mission);
    t.field("vCam_Intro_Mission1_Anim1", &Scene1Manager::vCam_Intro_Mission1_Anim1);
    t.field("vCam_Intro_Mission1_Anim2", &Scene1Manager::vCam_Intro_Mission1_Anim2);
    t.field("vCam_Intro_Mission1_Anim3", &Scene1Manager::vCam_Intro_Mission1_Anim3);
    t.field("vCamM2B1", &Scene1Manager::vCamM2B1);
    t.field("vCamM4Turret", &Scene1Manager::vCamM4Turret);
    t.field("vCamM4RocketTurret", &Scene1Manager::vCamM4RocketTurret);
    t.field("vCamM4Wave1Intro", &Scene1Manager::vCamM4Wave1Intro);
    t.field("vCamM4Wave2Intro", &Scene1Manager::vCamM4Wave2Intro);
    t.field("vCamM4Wave3Intro", &Scene1Manager::vCamM4Wave3Intro);
    t.field("vCamM5Intro", &Scene1Manager::vCamM5Intro);
    t.field("vCam_M6EnemyPlane1", &Scene1Manager::vCam_M6EnemyPlane1);
    t.field("vCam_M6EnemyPlane2", &Scene1Manager::vCam_M6EnemyPlane2);
    t.field("vCam_M6EnemyPlane3", &Scene1Manager::vCam_M6EnemyPlane3);
    t.field("vCam_M6EnemyPlane4", &Scene1Manager::vCam_M6EnemyPlane4);
    t.field("vCam_M6Animation", &Scene1Manager::vCam_M6Animation);
    t.field("vCam_M8Plant", &Scene1Manager::vCam_M8Plant);
    t.field("vCam_M8PlantShake", &Scene1Manager::vCam_M8PlantShake);
    t.field("vCam_M8EnemyPlane1", &Scene1Manager::vCam_M8EnemyPlane1);
    t.field("vCam_M8EnemyPlane2", &Scene1Manager::vCam_M8EnemyPlane2);
    t.field("vCam_M8EnemyPlane3", &Scene1Manager::vCam_M8EnemyPlane3);
    t.field("vCam_M8EnemyPlane4", &Scene1Manager::vCam_M8EnemyPlane4);
    t.field("vCam_M9HeliPad", &Scene1Manager::vCam_M9HeliPad);
    t.field("vCam_M9EnemyHeli1", &Scene1Manager::vCam_M9EnemyHeli1);
    t.field("vCam_M9EnemyHeli2", &Scene1Manager::vCam_M9EnemyHeli2);
    t.field("vCam_M9EnemyHeli3", &Scene1Manager::vCam_M9EnemyHeli3);
    t.field("vCam_M9EnemyHeli4", &Scene1Manager::vCam_M9EnemyHeli4);
    t.field("vCam_M10EnemyL39_1", &Scene1Manager::vCam_M10EnemyL39_1);
    t.field("vCam_M10EnemyL39_2", &Scene1Manager::vCam_M10EnemyL39_2);
    t.field("vCam_M10EnemyL39_3", &Scene1Manager::vCam_M10EnemyL39_3);
    t.field("vCam_M10EnemyL39_4", &Scene1Manager::vCam_M10EnemyL39_4);
    t.field("vCam_M10EnemyL39_5", &Scene1Manager::vCam_M10EnemyL39_5);
    t.field("vCam_M10EnemyL39_6", &Scene1Manager::vCam_M10EnemyL39_6);
    t.field("vCam_M10EnemyL39_7", &Scene1Manager::vCam_M10EnemyL39_7);
    t.field("vCam_M10EnemyL39_8", &Scene1Manager::vCam_M10EnemyL39_8);
    t.field("vCam_M10AnimationGroup1", &Scene1Manager::vCam_M10AnimationGroup1);
    t.field("vCam_M10AnimationGroup2", &Scene1Manager::vCam_M10AnimationGroup2);
    t.field("M10VCam1", &Scene1Manager::M10VCam1);
    // Panels.
    t.field("panelShop", &Scene1Manager::panelShop);
    t.field("panelInfoBottom", &Scene1Manager::panelInfoBottom);
    t.field("panelMissionFailed", &Scene1Manager::panelMissionFailed);
    t.field("panelControl", &Scene1Manager::panelControl);
    t.field("panelMission1Info", &Scene1Manager::panelMission1Info);
    t.field("panelMission2Info", &Scene1Manager::panelMission2Info);
    t.field("panelMission3Info", &Scene1Manager::panelMission3Info);
    t.field("panelMission4Info", &Scene1Manager::panelMission4Info);
    t.field("panelMission5Info", &Scene1Manager::panelMission5Info);
    t.field("panelMission5Info2", &Scene1Manager::panelMission5Info2);
    t.field("panelMission6Info", &Scene1Manager::panelMission6Info);
    t.field("panelMission7Info", &Scene1Manager::panelMission7Info);
    t.field("panelMission8Info", &Scene1Manager::panelMission8Info);
    t.field("panelMission9Info", &Scene1Manager::panelMission9Info);
    t.field("panelMission10Info", &Scene1Manager::panelMission10Info);
    t.field("panelMission1Completed", &Scene1Manager::panelMission1Completed);
    t.field("panelMission2Completed", &Scene1Manager::panelMission2Completed);
    t.field("panelMission3Completed", &Scene1Manager::panelMission3Completed);
    t.field("panelMission4Completed", &Scene1Manager::panelMission4Completed);
    t.field("panelMission5Completed", &Scene1Manager::panelMission5Completed);
    t.field("panelMission6Completed", &Scene1Manager::panelMission6Completed);
    t.field("panelMission7Completed", &Scene1Manager::panelMission7Completed);
    t.field("panelMission8Completed", &Scene1Manager::panelMission8Completed);
    t.field("panelMission9Completed", &Scene1Manager::panelMission9Completed);
    t.field("panelMission10Completed", &Scene1Manager::panelMission10Completed);
    t.field("panelGiftMoney100", &Scene1Manager::panelGiftMoney100);
    t.field("panelNoAmmo", &Scene1Manager::panelNoAmmo);
    t.field("panelShowInterstitial", &Scene1Manager::panelShowInterstitial);
    t.field("panelCenterBlue", &Scene1Manager::panelCenterBlue);
    t.field("panelTitri", &Scene1Manager::panelTitri);
    t.field("panelDarkIn", &Scene1Manager::panelDarkIn);
    t.field("panelDarkOut", &Scene1Manager::panelDarkOut);
    t.field("panelShowNewRankPromt", &Scene1Manager::panelShowNewRankPromt);
    t.field("panelM4AirportTurretControl", &Scene1Manager::panelM4AirportTurretControl);
    t.field("panelM4AirportMissleControl", &Scene1Manager::panelM4AirportMissleControl);
    t.field("panelNoInternet", &Scene1Manager::panelNoInternet);
    t.field("panelShowRewardedMoney", &Scene1Manager::panelShowRewardedMoney);
    t.field("panelM2BarrelsCount", &Scene1Manager::panelM2BarrelsCount);
    t.field("PanelBonusMission", &Scene1Manager::PanelBonusMission);
    // Bonus marks on the completion panels: money and score mark per mission.
    t.field("ImageM1Reward", &Scene1Manager::ImageM1Reward);
    t.field("TextM1Reward", &Scene1Manager::TextM1Reward);
    t.field("ImageM1ScoreReward", &Scene1Manager::ImageM1ScoreReward);
    t.field("TextM1ScoreReward", &Scene1Manager::TextM1ScoreReward);
    t.field("ImageM2Reward", &Scene1Manager::ImageM2Reward);
    t.field("TextM2Reward", &Scene1Manager::TextM2Reward);
    t.field("ImageM2ScoreReward", &Scene1Manager::ImageM2ScoreReward);
    t.field("TextM2ScoreReward", &Scene1Manager::TextM2ScoreReward);
    t.field("ImageM3Reward", &Scene1Manager::ImageM3Reward);
    t.field("TextM3Reward", &Scene1Manager::TextM3Reward);
    t.field("ImageM3ScoreReward", &Scene1Manager::ImageM3ScoreReward);
    t.field("TextM3ScoreReward", &Scene1Manager::TextM3ScoreReward);
    t.field("ImageM4Reward", &Scene1Manager::ImageM4Reward);
    t.field("TextM4Reward", &Scene1Manager::TextM4Reward);
    t.field("ImageM4ScoreReward", &Scene1Manager::ImageM4ScoreReward);
    t.field("TextM4ScoreReward", &Scene1Manager::TextM4ScoreReward);
    t.field("ImageM5Reward", &Scene1Manager::ImageM5Reward);
    t.field("TextM5Reward", &Scene1Manager::TextM5Reward);
    t.field("ImageM5ScoreReward", &Scene1Manager::ImageM5ScoreReward);
    t.field("TextM5ScoreReward", &Scene1Manager::TextM5ScoreReward);
    t.field("ImageM6Reward", &Scene1Manager::ImageM6Reward);
    t.field("TextM6Reward", &Scene1Manager::TextM6Reward);
    t.field("ImageM6ScoreReward", &Scene1Manager::ImageM6ScoreReward);
    t.field("TextM6ScoreReward", &Scene1Manager::TextM6ScoreReward);
    t.field("ImageM7Reward", &Scene1Manager::ImageM7Reward);
    t.field("TextM7Reward", &Scene1Manager::TextM7Reward);
    t.field("ImageM7ScoreReward", &Scene1Manager::ImageM7ScoreReward);
    t.field("TextM7ScoreReward", &Scene1Manager::TextM7ScoreReward);
    t.field("ImageM8Reward", &Scene1Manager::ImageM8Reward);
    t.field("TextM8Reward", &Scene1Manager::TextM8Reward);
    t.field("ImageM8ScoreReward", &Scene1Manager::ImageM8ScoreReward);
    t.field("TextM8ScoreReward", &Scene1Manager::TextM8ScoreReward);
    t.field("ImageM9Reward", &Scene1Manager::ImageM9Reward);
    t.field("TextM9Reward", &Scene1Manager::TextM9Reward);
    t.field("ImageM9ScoreReward", &Scene1Manager::ImageM9ScoreReward);
    t.field("TextM9ScoreReward", &Scene1Manager::TextM9ScoreReward);
    t.field("ImageM10Reward", &Scene1Manager::ImageM10Reward);
    t.field("TextM10Reward", &Scene1Manager::TextM10Reward);
    t.field("ImageM10ScoreReward", &Scene1Manager::ImageM10ScoreReward);
    t.field("TextM10ScoreReward", &Scene1Manager::TextM10ScoreReward);
    t.field("PanelBonusMissionImageReward", &Scene1Manager::PanelBonusMissionImageReward);
    t.field("m_Sprites", &Scene1Manager::m_Sprites);
    // Controls.
    t.field("shturval", &Scene1Manager::shturval);
    t.field("sliderRotate", &Scene1Manager::sliderRotate);
    t.field("sliderMove", &Scene1Manager::sliderMove);
    t.field("buttonMenuIcon", &Scene1Manager::buttonMenuIcon);
    t.field("buttonBombThrower", &Scene1Manager::buttonBombThrower);
    t.field("buttonBulletsShoot", &Scene1Manager::buttonBulletsShoot);
    t.field("buttonLightningShoot", &Scene1Manager::buttonLightningShoot);
    t.field("buttonShootTeplo", &Scene1Manager::buttonShootTeplo);
    t.field("button_ShareLinkToGame", &Scene1Manager::button_ShareLinkToGame);
    // Text labels.
    t.field("textMissionTime", &Scene1Manager::textMissionTime);
    t.field("playerScoreText", &Scene1Manager::playerScoreText);
    t.field("playerMoneyText", &Scene1Manager::playerMoneyText);
    t.field("missionCompletedEarnMoneyText", &Scene1Manager::missionCompletedEarnMoneyText);
    t.field("playerBulletsCountText", &Scene1Manager::playerBulletsCountText);
    t.field("playerCommonBombsCountText", &Scene1Manager::playerCommonBombsCountText);
    t.field("playerTeslaCountText", &Scene1Manager::playerTeslaCountText);
    t.field("playerNewRankText", &Scene1Manager::playerNewRankText);
    t.field("playerTeploCountText", &Scene1Manager::playerTeploCountText);
    t.field("M1TargetText", &Scene1Manager::M1TargetText);
    t.field("M2TargetText", &Scene1Manager::M2TargetText);
    t.field("M3TargetText", &Scene1Manager::M3TargetText);
    t.field("M4TargetText", &Scene1Manager::M4TargetText);
    t.field("M5TargetText", &Scene1Manager::M5TargetText);
    t.field("M5TargetText2", &Scene1Manager::M5TargetText2);
    t.field("M6TargetText", &Scene1Manager::M6TargetText);
    t.field("M7TargetText", &Scene1Manager::M7TargetText);
    t.field("M8TargetText", &Scene1Manager::M8TargetText);
    t.field("M9TargetText", &Scene1Manager::M9TargetText);
    t.field("M10TargetText", &Scene1Manager::M10TargetText);
    t.field("textInterstitialMessage", &Scene1Manager::textInterstitialMessage);
    t.field("textNewRankPromtMessage", &Scene1Manager::textNewRankPromtMessage);
    t.field("textM2BarrelsCount", &Scene1Manager::textM2BarrelsCount);
    t.field("textM2TimeCount", &Scene1Manager::textM2TimeCount);
    t.field("textM4BulletsCount", &Scene1Manager::textM4BulletsCount);
    t.field("textM4MissilesCount", &Scene1Manager::textM4MissilesCount);
    t.field("text1M4TeslaCount", &Scene1Manager::text1M4TeslaCount);
    t.field("text2M4TeslaCount", &Scene1Manager::text2M4TeslaCount);
    t.field("textShareLinkOrViewAd", &Scene1Manager::textShareLinkOrViewAd);
    t.field("PanelBonusMissionText", &Scene1Manager::PanelBonusMissionText);
    // The scene provides every object the director names; a scene that leaves one out fails to load.
    t.requireReferences();

    t.op("setState_INTRO_MISSION1_End", &Scene1Manager::setState_INTRO_MISSION1_End);
    t.op("setState_INTRO_MISSION2_End", &Scene1Manager::setState_INTRO_MISSION2_End);
    t.op("setState_INTRO_MISSION3_End", &Scene1Manager::setState_INTRO_MISSION3_End);
    t.op("setState_INTRO_MISSION4_WAVE1_End", &Scene1Manager::setState_INTRO_MISSION4_WAVE1_End);
    t.op("setState_INTRO_MISSION4_WAVE2_End", &Scene1Manager::setState_INTRO_MISSION4_WAVE2_End);
    t.op("setState_INTRO_MISSION5_End", &Scene1Manager::setState_INTRO_MISSION5_End);
    t.op("setState_INTRO_MISSION6_End", &Scene1Manager::setState_INTRO_MISSION6_End);
    t.op("setState_INTRO_MISSION7_End", &Scene1Manager::setState_INTRO_MISSION7_End);
    t.op("setState_INTRO_MISSION8_End", &Scene1Manager::setState_INTRO_MISSION8_End);
    t.op("setState_INTRO_MISSION9_End", &Scene1Manager::setState_INTRO_MISSION9_End);
    t.op("setState_INTRO_MISSION10_End", &Scene1Manager::setState_INTRO_MISSION10_End);
    t.op("setState_INTRO_MISSION1_ANIMATION1_End", &Scene1Manager::setState_INTRO_MISSION1_ANIMATION1_End);
    t.op("setState_MISSION8_COMPLETED_Begin", &Scene1Manager::setState_MISSION8_COMPLETED_Begin);
    t.op("setState_PLAYER_CHOOSING_PLANE_Begin", &Scene1Manager::setState_PLAYER_CHOOSING_PLANE_Begin);
    t.op("setState_ENEMY_CHOOSING_AI_Begin", &Scene1Manager::setState_ENEMY_CHOOSING_AI_Begin);
    t.op("setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin",
         &Scene1Manager::setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin);
    t.op("setState_MISSION_UNIVERSAL_FAILED_Begin", &Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_Begin);
    t.op("setState_MISSION_UNIVERSAL_FAILED_End", &Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_End);
    t.op("pauseGame", &Scene1Manager::pauseGame);
    t.op("unpauseGame", &Scene1Manager::unpauseGame);
    t.op("pauseFullGame", &Scene1Manager::pauseFullGame);
    t.op("unpauseFullGame", &Scene1Manager::unpauseFullGame);
    t.op("StartScene", &Scene1Manager::StartScene);
    t.op("switchToVcam_Free_Camera", &Scene1Manager::switchToVcam_Free_Camera);
    reflectScoreAndRanks(t);
    reflectContacts(t);
    reflectWeapons(t);
    reflectHeatTrap(t);
    reflectMissions1to5(t);
    reflectM4WaveUnits(t);
    reflectMissionEnd(t);
    reflectAirportDefence(t);
}

platform::Ref<Scene1Manager> Scene1Manager::find(const platform::Scene& scene) {
    platform::Ref<platform::SceneObject> holder = scene.find(kObjectName);
    if (!holder)
        return {};
    return platform::Ref<Scene1Manager>(holder->getComponent<Scene1Manager>());
}

void Scene1Manager::writeStateFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                                  GameStatus state) {
    if (!scm)
        scm = find(caller.scene());
    if (scm)
        scm->gameStatus = state;
    else
        spdlog::warn("DIRECTOR: {}: no director to move to {}", caller.name(), gameStatusName(state));
}

// ---- dispatch ---------------------------------------------------------------------------------------

void Scene1Manager::setHandler(GameStatus state, Handler h) {
    if (!detail::inRange(state)) {
        spdlog::error("DIRECTOR: no state {} to give a handler", static_cast<int>(state));
        return;
    }
    if (!gameStatusHasHandler(state) || returnsToPlayerTurn(state)) {
        spdlog::error("DIRECTOR: state {} {} never runs a handler", static_cast<int>(state),
                      gameStatusName(state));
        return;
    }
    handlerSlots()[static_cast<std::size_t>(state)] = h;
}

Scene1Manager::Handler Scene1Manager::handler(GameStatus state) {
    return detail::inRange(state) ? handlerSlots()[static_cast<std::size_t>(state)] : nullptr;
}

void Scene1Manager::fixedUpdate() {
    runStep();
}

void Scene1Manager::runStep() {
    skipClockTick_ = false;
    holdFlowUnderShop();
    const GameStatus s = gameStatus;
    // The flow as it goes, with the real seconds since the start, for whoever follows a battle in
    // the log (and tools replaying one).
    if (static_cast<int>(s) != loggedStatus_) {
        loggedStatus_ = static_cast<int>(s);
        spdlog::debug("DIRECTOR: state {} at {:.3f} s", gameStatusName(s), engine().time().unscaledTime);
    }
    if (!detail::inRange(s) || returnsToPlayerTurn(s))
        gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    else if (gameStatusHasHandler(s)) {
        if (Handler h = handlerSlots()[static_cast<std::size_t>(s)])
            h(*this);
        else
            warnMissingHandler(s);
    }
    if (!skipClockTick_)
        tickMissionClock();
}

void Scene1Manager::warnMissingHandler(GameStatus state) {
    const auto i = static_cast<std::size_t>(state);
    if (warnedNoHandler_.test(i))
        return;
    warnedNoHandler_.set(i);
    spdlog::warn("DIRECTOR: state {} {} has no handler yet", static_cast<int>(state), gameStatusName(state));
}

// ---- mission clock ------------------------------------------------------------------------------------

std::string Scene1Manager::missionTimeText(float seconds) {
    // A time span of whole milliseconds, rounded half away from zero; beyond a few thousand years
    // (or not a number) the clock shows zero rather than overflow.
    const double s = static_cast<double>(seconds);
    if (!std::isfinite(s) || std::fabs(s) > 1e11)
        return "00:00:00";
    const long long ms = static_cast<long long>(s * 1000.0 + (s >= 0 ? 0.5 : -0.5));
    const long long totalSeconds = ms / 1000;
    return twoDigits(totalSeconds / 3600 % 24) + ":" + twoDigits(totalSeconds / 60 % 60) + ":" +
           twoDigits(totalSeconds % 60);
}

void Scene1Manager::tickMissionClock() {
    missionTimer += platform::Time::kFixedDeltaTime;
    if (textMissionTime)
        textMissionTime->text = missionTimeText(missionTimer);
}

// ---- state writers ------------------------------------------------------------------------------------

void Scene1Manager::setState_INTRO_MISSION1_End() {
    gameStatus = GameStatus::INTRO_MISSION1_End;
}
void Scene1Manager::setState_INTRO_MISSION2_End() {
    gameStatus = GameStatus::INTRO_MISSION2_End;
}
void Scene1Manager::setState_INTRO_MISSION3_End() {
    gameStatus = GameStatus::INTRO_MISSION3_End;
}
void Scene1Manager::setState_INTRO_MISSION4_WAVE1_End() {
    gameStatus = GameStatus::INTRO_MISSION4_WAVE1_End;
}
void Scene1Manager::setState_INTRO_MISSION4_WAVE2_End() {
    gameStatus = GameStatus::INTRO_MISSION4_WAVE2_End;
}
void Scene1Manager::setState_INTRO_MISSION5_End() {
    gameStatus = GameStatus::INTRO_MISSION5_End;
}
void Scene1Manager::setState_INTRO_MISSION6_End() {
    gameStatus = GameStatus::INTRO_MISSION6_End;
}
void Scene1Manager::setState_INTRO_MISSION7_End() {
    gameStatus = GameStatus::INTRO_MISSION7_End;
}
void Scene1Manager::setState_INTRO_MISSION8_End() {
    gameStatus = GameStatus::INTRO_MISSION8_End;
}
void Scene1Manager::setState_INTRO_MISSION9_End() {
    gameStatus = GameStatus::INTRO_MISSION9_End;
}
void Scene1Manager::setState_INTRO_MISSION10_End() {
    gameStatus = GameStatus::INTRO_MISSION10_End;
}
void Scene1Manager::setState_INTRO_MISSION1_ANIMATION1_End() {
    gameStatus = GameStatus::INTRO_MISSION1_ANIMATION1_End;
}
void Scene1Manager::setState_MISSION8_COMPLETED_Begin() {
    gameStatus = GameStatus::MISSION8_COMPLETED_Begin;
}

void Scene1Manager::setState_PLAYER_CHOOSING_PLANE_Begin() {
    // Mission 9's take-off cut-scene ends here: its vehicles stop where the animation left them.
    if (!M9EnemyVechiclesCollection)
        spdlog::warn("DIRECTOR: setState_PLAYER_CHOOSING_PLANE_Begin: M9EnemyVechiclesCollection is not set");
    else if (auto* animator = M9EnemyVechiclesCollection->getComponent<platform::Animator>())
        animator->setEnabled(false);
    gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
}

void Scene1Manager::setState_ENEMY_CHOOSING_AI_Begin() {
    gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
}
void Scene1Manager::setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin() {
    gameStatus = GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin;
}
void Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_Begin() {
    gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
}
void Scene1Manager::setState_MISSION_UNIVERSAL_FAILED_End() {
    gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_End;
}

// ---- pauses -------------------------------------------------------------------------------------------

platform::Component* Scene1Manager::soundRegistry() const {
    // Disabled components count: unpauseGame must find the one pauseGame turned off.
    for (const auto& o : scene().objects())
        if (!o->destroyRequested() && !platform::Scene::isDormant(*o))
            if (platform::Component* c = o->getComponent(kSoundRegistryType))
                return c;
    return nullptr;
}

void Scene1Manager::setSoundRegistryEnabled(bool enabled, const char* operation) {
    if (platform::Component* registry = soundRegistry())
        registry->setEnabled(enabled);
    else
        spdlog::warn("DIRECTOR: {}: there is no {} in the scene", operation, kSoundRegistryType);
}

void Scene1Manager::pauseGame() {
    setSoundRegistryEnabled(false, "pauseGame");
}
void Scene1Manager::unpauseGame() {
    setSoundRegistryEnabled(true, "unpauseGame");
}
void Scene1Manager::pauseFullGame() {
    engine().time().timeScale = 0.0f;
}
void Scene1Manager::unpauseFullGame() {
    engine().time().timeScale = 1.0f;
}
void Scene1Manager::StartScene() {
    engine().loadScene(0);
}

// ---- camera orbit -------------------------------------------------------------------------------------

void Scene1Manager::orbitCamera(platform::Ref<platform::SceneObject> focus) {
    if (!cameraRotationPivot || !focus) {
        if (!warnedOrbit_)
            spdlog::warn("DIRECTOR: camera orbit without {}",
                         cameraRotationPivot ? "a focus object" : "cameraRotationPivot");
        warnedOrbit_ = true;
        return;
    }
    platform::Transform& pivot = cameraRotationPivot->transform();
    pivot.setPosition(focus->transform().position());
    if (platform::Transform* child = pivot.find("VcamRotate"))
        if (auto* cam = child->object().getComponent<platform::VirtualCamera>())
            cam->moveToTopOfPrioritySubqueue();
    pivot.rotate(glm::vec3(0.0f, kOrbitDegreesPerSecond * platform::Time::kFixedDeltaTime, 0.0f), true);
}

// Score, money and ranks live in ScoreAndRanks.cpp, the mission-end check in MissionEndCheck.cpp.

} // namespace battle
