#pragma once
// The battle director: the one component that holds the battle's state, the player's inventory
// mirror and the references to every scene object, camera, panel and label of the battle. Every
// physics step it runs the handler of the current GameStatus, then ticks the mission clock. Other
// battle components find it on the object "SceneManager" (see find) and read and write its fields
// directly; they move the flow on by writing gameStatus or calling a setState_... operation, and the
// next step handles the last value written.
//
// The handlers live with their subjects (turn code in turns/, mission scripts in battle/, ...): each
// subject's register function fills its slots of the dispatch table (battle/DispatchTable.h), so
// this file never lists them.

#include "battle/DispatchTable.h"
#include "battle/GameStatus.h"
#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/BuildConfig.h"

#include <bitset>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Scene;
}
namespace services {
struct AdEvent;
}

namespace battle {

// Every field the scene file sets, by subject, in one list that declares the members and registers
// them for the scene loader (reflect); the names are the keys of the scene files. A row is either
//   VALUE(type, name, default)  a setting or a list (lists may be empty), or
//   REF(type, name, rule)       one scene object (type SceneObject) or one component of that type.
// The rule of a reference: Required, the scene must set it and a scene that leaves it out (or sets
// null) fails to load, so code uses it without checking; Optional, the scene may leave it out and
// code checks it before use. Adding a field to the scene's data is one row here.
#define SKYTURN_DIRECTOR_FIELDS(VALUE, REF)                                                                  \
    /* ---- Tuning values the scene sets. ---- */                                                            \
    VALUE(bool, doMouseInput, false)            /* mouse buttons act in parts of the player's turn */        \
    VALUE(float, playerPlanesAirHeight, 0.0f)   /* world height of flight, metres */                         \
    VALUE(float, M4TurretAimspeed, 0.0f)        /* speed of the airport turret's aim */                      \
    REF(SceneObject, m_focusedObject, Optional) /* what completion and failure orbit */                      \
    /* Advert units and request keywords: values of the build (services/BuildConfig.h). */                   \
    VALUE(std::string, adUnitIdRewardedYandex, services::buildConfig().adUnitIdRewardedYandex)               \
    VALUE(std::string, adUnitIdInterstitialYandex, services::buildConfig().adUnitIdInterstitialYandex)       \
    VALUE(std::string, adUnitIdBannerYandex, services::buildConfig().adUnitIdBannerYandex)                   \
    VALUE(std::string, adUnitIdRewardedGoogle, services::buildConfig().adUnitIdRewardedGoogle)               \
    VALUE(std::string, adUnitIdInterstitialGoogle, services::buildConfig().adUnitIdInterstitialGoogle)       \
    VALUE(std::string, adKeywordRewardedGoogle, services::buildConfig().rewardedKeyword)                     \
    VALUE(std::string, adKeywordInterstitialGoogle, services::buildConfig().interstitialKeyword)             \
    /* ---- Player and enemy units. ---- */                                                                  \
    VALUE(ObjectList, PlayerCharecters, {})        /* the player's planes still alive */                     \
    VALUE(ObjectList, EnemyCharecters, {})         /* the enemies still alive */                             \
    REF(SceneObject, playerPlane1, Required)       /* first player plane */                                  \
    REF(SceneObject, playerPlane2, Required)       /* second player plane */                                 \
    REF(SceneObject, enemyHammer1, Required)       /* the jeep (mission 1) */                                \
    REF(SceneObject, enemyTank1, Required)         /* first tank (mission 3) */                              \
    REF(SceneObject, enemyTank2, Required)         /* second tank (mission 3) */                             \
    REF(SceneObject, M5enemyPlane1, Required)      /* mission 5 enemy */                                     \
    REF(SceneObject, M5enemyPlane2, Required)      /* mission 5 enemy */                                     \
    REF(SceneObject, M5enemyPlane3, Required)      /* mission 5 enemy */                                     \
    REF(SceneObject, M5enemyBoat, Required)        /* mission 5 enemy */                                     \
    REF(SceneObject, M5barrel, Required)           /* mission 5 barrel */                                    \
    REF(SceneObject, M6enemyPlane1, Required)      /* mission 6 enemy */                                     \
    REF(SceneObject, M6enemyPlane2, Required)      /* mission 6 enemy */                                     \
    REF(SceneObject, M6enemyPlane3, Required)      /* mission 6 enemy */                                     \
    REF(SceneObject, M6enemyTank1, Required)       /* mission 6 enemy */                                     \
    REF(SceneObject, M6enemyTank2, Required)       /* mission 6 enemy */                                     \
    REF(SceneObject, M6enemyTank3, Required)       /* mission 6 enemy */                                     \
    REF(SceneObject, M8enemyPlane1, Required)      /* mission 8 enemy plane */                               \
    REF(SceneObject, M8enemyPlane2, Required)      /* mission 8 enemy plane */                               \
    REF(SceneObject, M8enemyPlane3, Required)      /* mission 8 enemy plane */                               \
    REF(SceneObject, M8enemyPlane4, Required)      /* mission 8 enemy plane */                               \
    VALUE(ObjectList, M8EnemyUnits, {})            /* mission 8 enemies */                                   \
    REF(SceneObject, M9enemyHeli1, Required)       /* mission 9 helicopter */                                \
    REF(SceneObject, M9enemyHeli2, Required)       /* mission 9 helicopter */                                \
    REF(SceneObject, M9enemyHeli3, Required)       /* mission 9 helicopter */                                \
    REF(SceneObject, M9enemyHeli4, Required)       /* mission 9 helicopter */                                \
    REF(SceneObject, M10enemyPlane1, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane2, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane3, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane4, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane5, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane6, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane7, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M10enemyPlane8, Required)     /* mission 10 enemy plane */                              \
    REF(SceneObject, M4Hammer1, Required)          /* mission 4 ground unit */                               \
    REF(SceneObject, M4Hammer2, Required)          /* mission 4 ground unit */                               \
    REF(SceneObject, M4Tank1, Required)            /* mission 4 ground unit */                               \
    REF(SceneObject, M4Tank2, Required)            /* mission 4 ground unit */                               \
    REF(SceneObject, M4Tank3, Required)            /* mission 4 ground unit */                               \
    REF(SceneObject, M4Tank4, Required)            /* mission 4 ground unit */                               \
    REF(SceneObject, M4enemyHelicopter1, Required) /* mission 4 helicopter */                                \
    REF(SceneObject, M4enemyHelicopter2, Required) /* mission 4 helicopter */                                \
    REF(SceneObject, M4enemyHelicopter3, Required) /* mission 4 helicopter */                                \
    REF(SceneObject, M4enemyHelicopter4, Required) /* mission 4 helicopter */                                \
    /* ---- Groups switched on and off per mission. ---- */                                                  \
    REF(SceneObject, m2barrelsCollection, Required)           /* mission 2 barrels' parent */                \
    VALUE(ObjectList, M2barrels, {})                          /* mission 2 barrels */                        \
    REF(SceneObject, m7barrelsCollection, Required)           /* mission 7 barrels' parent */                \
    VALUE(ObjectList, M7barrels, {})                          /* mission 7 barrels */                        \
    REF(SceneObject, Mission4Wave1Drones, Required)           /* mission 4 first wave */                     \
    REF(SceneObject, Mission4WaveTanks, Required)             /* mission 4 tank wave */                      \
    REF(SceneObject, Mission4WaveHelicopters, Required)       /* mission 4 helicopter wave */                \
    REF(SceneObject, M5IntroModels, Required)                 /* mission 5 cut-scene models */               \
    REF(SceneObject, M6EnemyVechiclesCollection, Required)    /* mission 6 convoy */                         \
    VALUE(ObjectList, M6StreetLights, {})                     /* mission 6 street lights */                  \
    REF(SceneObject, M8EnemyVechiclesCollection, Required)    /* mission 8 vehicles */                       \
    VALUE(ObjectList, M8PlantExplosion, {})                   /* mission 8 plant explosions */               \
    VALUE(ObjectList, M8plantSmoke, {})                       /* mission 8 plant smoke */                    \
    REF(SceneObject, M8PlantPivot, Required)                  /* mission 8 plant fly-over pivot */           \
    REF(SceneObject, M8Kran, Required)                        /* mission 8 crane */                          \
    REF(SceneObject, M9EnemyVechiclesCollection, Required)    /* mission 9 vehicles (animated) */            \
    REF(SceneObject, M9TanksBonusCollection, Required)        /* mission 9 bonus tanks */                    \
    REF(SceneObject, M9HelicoptersCollection, Required)       /* mission 9 helicopters */                    \
    REF(SceneObject, acidPlantWater, Required)                /* mission 8 acid water */                     \
    REF(SceneObject, M10BigRocketLaunchBase, Required)        /* mission 10 rocket base */                   \
    REF(SceneObject, M10EnemyGroup1, Required)                /* mission 10 first group */                   \
    REF(SceneObject, M10EnemyGroup2, Required)                /* mission 10 second group */                  \
    REF(SceneObject, M10TriggerColliderEnemyGroup2, Required) /* mission 10 second group's trigger */        \
    REF(SceneObject, M10GroupVechicle, Required)              /* mission 10 vehicles */                      \
    REF(SceneObject, enemyBaseCoordinates, Required)          /* mission 10 coordinates to bring home */     \
    REF(SceneObject, Mission1_Intro_Anim_Model, Required)     /* mission 1 cut-scene model */                \
    REF(SceneObject, shlakBaum1, Required)                    /* first barrier */                            \
    REF(SceneObject, shlakBaum2, Required)                    /* second barrier */                           \
    REF(SceneObject, holelBuilding, Required)                 /* the hotel */                                \
    REF(SceneObject, churchBuilding, Required)                /* the church */                               \
    REF(SceneObject, domPomeshekaBilding, Required)           /* the landowner's house */                    \
    REF(SceneObject, M4playerAirportDeathTarget, Required)    /* mission 4 airport target */                 \
    REF(SceneObject, M4AirportElectricity, Required)          /* mission 4 airport power */                  \
    REF(SceneObject, playerAirportTurret, Required)           /* mission 4 gun turret */                     \
    REF(SceneObject, playerAirportMissleTurret, Required)     /* mission 4 missile turret */                 \
    REF(SceneObject, M4TurretAim, Required)                   /* mission 4 gun sight */                      \
    REF(SceneObject, M4MissileAim, Required)                  /* mission 4 missile sight */                  \
    REF(SceneObject, M4missle, Required)                      /* mission 4 missile */                        \
    REF(SceneObject, M4missleLaunchBase, Required)            /* mission 4 missile base */                   \
    REF(SceneObject, M4buttonMissileLaunch, Required)         /* mission 4 launch button */                  \
    /* ---- Templates copied at run time. ---- */                                                            \
    REF(SceneObject, drone1Red, Required)               /* template */                                       \
    REF(SceneObject, drone1Green, Required)             /* template */                                       \
    REF(SceneObject, drone1Blue, Required)              /* template */                                       \
    REF(SceneObject, drone1Yellow, Required)            /* template */                                       \
    REF(SceneObject, myBigExplosion, Required)          /* template */                                       \
    REF(SceneObject, mySmallExplosion, Required)        /* template */                                       \
    REF(SceneObject, mySmokeWhiteLight, Required)       /* template */                                       \
    REF(SceneObject, myBlackSmokeEffect, Required)      /* template */                                       \
    REF(SceneObject, myMediumFlames, Required)          /* template */                                       \
    REF(SceneObject, myFlameThrower, Required)          /* template */                                       \
    REF(SceneObject, playerPlaneBullet, Required)       /* template */                                       \
    REF(SceneObject, playerPlaneBombTemplate, Required) /* template */                                       \
    /* ---- World and camera rig. ---- */                                                                    \
    REF(SceneObject, directionalLight, Required)    /* the sun */                                            \
    REF(SceneObject, clouds, Required)              /* cloud layer */                                        \
    REF(SceneObject, cameraRain, Required)          /* rain in front of the camera */                        \
    REF(SceneObject, water1, Required)              /* water surface */                                      \
    REF(SceneObject, water2, Required)              /* water surface */                                      \
    REF(SceneObject, water3, Required)              /* water surface */                                      \
    VALUE(std::string, nightWaterMaterial, {})      /* material id of the night water */                     \
    VALUE(std::string, nightSkyMaterial, {})        /* material id of the night sky */                       \
    REF(SceneObject, scrollAndPinch, Required)      /* the free camera's touch control */                    \
    REF(SceneObject, cameraRotationPivot, Required) /* orbit pivot; its child "VcamRotate" orbits */         \
    VALUE(std::vector<std::string>, music, {})      /* music clip names, indexed 1 to 7 by the missions */   \
    /* ---- Virtual cameras. ---- */                                                                         \
    REF(VirtualCamera, vCam_Free, Required)                                                                  \
    REF(VirtualCamera, vCam_PlayerPlane1, Required)                                                          \
    REF(VirtualCamera, vCam_PlayerPlane2, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyPlane1, Required)                                                           \
    REF(VirtualCamera, vCam_EnemyPlane2, Required)                                                           \
    REF(VirtualCamera, vCam_EnemyPlane3, Required)                                                           \
    REF(VirtualCamera, vCam_EnemyPlane4, Required)                                                           \
    REF(VirtualCamera, vCam_PlayerCrahedPlaneFollow, Required)                                               \
    REF(VirtualCamera, vCam_EnemyHammer1_1, Required)                                                        \
    REF(VirtualCamera, vCam_EnemyHammer1_2, Required)                                                        \
    REF(VirtualCamera, vCam_EnemyHammer1_4, Required)                                                        \
    REF(VirtualCamera, vCam_EnemyHammer1_6, Required)                                                        \
    REF(VirtualCamera, vCam_EnemyTank1_1, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank1_2, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank1_3, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank2_1, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank2_2, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank2_3, Required)                                                          \
    REF(VirtualCamera, vCam_EnemyTank2_4, Required)                                                          \
    REF(VirtualCamera, vCam_Church, Required)                                                                \
    REF(VirtualCamera, vCam_Player_Plane_Bomb, Required)                                                     \
    REF(VirtualCamera, vCam_Intro_Mission, Required)                                                         \
    REF(VirtualCamera, vCam_Intro_Mission1_Anim1, Required)                                                  \
    REF(VirtualCamera, vCam_Intro_Mission1_Anim2, Required)                                                  \
    REF(VirtualCamera, vCam_Intro_Mission1_Anim3, Required)                                                  \
    REF(VirtualCamera, vCamM2B1, Required)                                                                   \
    REF(VirtualCamera, vCamM4Turret, Required)                                                               \
    REF(VirtualCamera, vCamM4RocketTurret, Required)                                                         \
    REF(VirtualCamera, vCamM4Wave1Intro, Required)                                                           \
    REF(VirtualCamera, vCamM4Wave2Intro, Required)                                                           \
    REF(VirtualCamera, vCamM4Wave3Intro, Required)                                                           \
    REF(VirtualCamera, vCamM5Intro, Required)                                                                \
    REF(VirtualCamera, vCam_M6EnemyPlane1, Required)                                                         \
    REF(VirtualCamera, vCam_M6EnemyPlane2, Required)                                                         \
    REF(VirtualCamera, vCam_M6EnemyPlane3, Required)                                                         \
    REF(VirtualCamera, vCam_M6EnemyPlane4, Required)                                                         \
    REF(VirtualCamera, vCam_M6Animation, Required)                                                           \
    REF(VirtualCamera, vCam_M8Plant, Required)                                                               \
    REF(VirtualCamera, vCam_M8PlantShake, Required)                                                          \
    REF(VirtualCamera, vCam_M8EnemyPlane1, Required)                                                         \
    REF(VirtualCamera, vCam_M8EnemyPlane2, Required)                                                         \
    REF(VirtualCamera, vCam_M8EnemyPlane3, Required)                                                         \
    REF(VirtualCamera, vCam_M8EnemyPlane4, Required)                                                         \
    REF(VirtualCamera, vCam_M9HeliPad, Required)                                                             \
    REF(VirtualCamera, vCam_M9EnemyHeli1, Required)                                                          \
    REF(VirtualCamera, vCam_M9EnemyHeli2, Required)                                                          \
    REF(VirtualCamera, vCam_M9EnemyHeli3, Required)                                                          \
    REF(VirtualCamera, vCam_M9EnemyHeli4, Required)                                                          \
    REF(VirtualCamera, vCam_M10EnemyL39_1, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_2, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_3, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_4, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_5, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_6, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_7, Required)                                                         \
    REF(VirtualCamera, vCam_M10EnemyL39_8, Required)                                                         \
    REF(VirtualCamera, vCam_M10AnimationGroup1, Required)                                                    \
    REF(VirtualCamera, vCam_M10AnimationGroup2, Required)                                                    \
    REF(VirtualCamera, M10VCam1, Required)                                                                   \
    /* ---- Panels. ---- */                                                                                  \
    REF(SceneObject, panelShop, Required)                                                                    \
    REF(SceneObject, panelInfoBottom, Required)                                                              \
    REF(SceneObject, panelMissionFailed, Required)                                                           \
    REF(SceneObject, panelControl, Required)                                                                 \
    REF(SceneObject, panelMission1Info, Required)                                                            \
    REF(SceneObject, panelMission2Info, Required)                                                            \
    REF(SceneObject, panelMission3Info, Required)                                                            \
    REF(SceneObject, panelMission4Info, Required)                                                            \
    REF(SceneObject, panelMission5Info, Required)                                                            \
    REF(SceneObject, panelMission5Info2, Required) /* the briefing's second page */                          \
    REF(SceneObject, panelMission6Info, Required)                                                            \
    REF(SceneObject, panelMission7Info, Required)                                                            \
    REF(SceneObject, panelMission8Info, Required)                                                            \
    REF(SceneObject, panelMission9Info, Required)                                                            \
    REF(SceneObject, panelMission10Info, Required)                                                           \
    REF(SceneObject, panelMission1Completed, Required)                                                       \
    REF(SceneObject, panelMission2Completed, Required)                                                       \
    REF(SceneObject, panelMission3Completed, Required)                                                       \
    REF(SceneObject, panelMission4Completed, Required)                                                       \
    REF(SceneObject, panelMission5Completed, Required)                                                       \
    REF(SceneObject, panelMission6Completed, Required)                                                       \
    REF(SceneObject, panelMission7Completed, Required)                                                       \
    REF(SceneObject, panelMission8Completed, Required)                                                       \
    REF(SceneObject, panelMission9Completed, Required)                                                       \
    REF(SceneObject, panelMission10Completed, Required)                                                      \
    REF(SceneObject, panelGiftMoney100, Required)                                                            \
    REF(SceneObject, panelNoAmmo, Required)                                                                  \
    REF(SceneObject, panelShowInterstitial, Required)                                                        \
    REF(SceneObject, panelCenterBlue, Required)                                                              \
    REF(SceneObject, panelTitri, Required)                                                                   \
    REF(SceneObject, panelDarkIn, Required)                                                                  \
    REF(SceneObject, panelDarkOut, Required)                                                                 \
    REF(SceneObject, panelShowNewRankPromt, Required)                                                        \
    REF(SceneObject, panelM4AirportTurretControl, Required)                                                  \
    REF(SceneObject, panelM4AirportMissleControl, Required)                                                  \
    REF(SceneObject, panelNoInternet, Required)                                                              \
    REF(SceneObject, panelShowRewardedMoney, Required)                                                       \
    REF(SceneObject, panelM2BarrelsCount, Required)                                                          \
    REF(SceneObject, PanelBonusMission, Required)                                                            \
    /* ---- Bonus marks on the completion panels: money and score mark per mission. ---- */                  \
    REF(Image, ImageM1Reward, Required)                                                                      \
    REF(Text, TextM1Reward, Required)                                                                        \
    REF(Image, ImageM1ScoreReward, Required)                                                                 \
    REF(Text, TextM1ScoreReward, Required)                                                                   \
    REF(Image, ImageM2Reward, Required)                                                                      \
    REF(Text, TextM2Reward, Required)                                                                        \
    REF(Image, ImageM2ScoreReward, Required)                                                                 \
    REF(Text, TextM2ScoreReward, Required)                                                                   \
    REF(Image, ImageM3Reward, Required)                                                                      \
    REF(Text, TextM3Reward, Required)                                                                        \
    REF(Image, ImageM3ScoreReward, Required)                                                                 \
    REF(Text, TextM3ScoreReward, Required)                                                                   \
    REF(Image, ImageM4Reward, Required)                                                                      \
    REF(Text, TextM4Reward, Required)                                                                        \
    REF(Image, ImageM4ScoreReward, Required)                                                                 \
    REF(Text, TextM4ScoreReward, Required)                                                                   \
    REF(Image, ImageM5Reward, Required)                                                                      \
    REF(Text, TextM5Reward, Required)                                                                        \
    REF(Image, ImageM5ScoreReward, Required)                                                                 \
    REF(Text, TextM5ScoreReward, Required)                                                                   \
    REF(Image, ImageM6Reward, Required)                                                                      \
    REF(Text, TextM6Reward, Required)                                                                        \
    REF(Image, ImageM6ScoreReward, Required)                                                                 \
    REF(Text, TextM6ScoreReward, Required)                                                                   \
    REF(Image, ImageM7Reward, Required)                                                                      \
    REF(Text, TextM7Reward, Required)                                                                        \
    REF(Image, ImageM7ScoreReward, Required)                                                                 \
    REF(Text, TextM7ScoreReward, Required)                                                                   \
    REF(Image, ImageM8Reward, Required)                                                                      \
    REF(Text, TextM8Reward, Required)                                                                        \
    REF(Image, ImageM8ScoreReward, Required)                                                                 \
    REF(Text, TextM8ScoreReward, Required)                                                                   \
    REF(Image, ImageM9Reward, Required)                                                                      \
    REF(Text, TextM9Reward, Required)                                                                        \
    REF(Image, ImageM9ScoreReward, Required)                                                                 \
    REF(Text, TextM9ScoreReward, Required)                                                                   \
    REF(Image, ImageM10Reward, Required)                                                                     \
    REF(Text, TextM10Reward, Required)                                                                       \
    REF(Image, ImageM10ScoreReward, Required)                                                                \
    REF(Text, TextM10ScoreReward, Required)                                                                  \
    REF(Image, PanelBonusMissionImageReward, Required) /* picture of the mission's bonus */                  \
    VALUE(std::vector<std::string>, m_Sprites, {})     /* picture ids, one per mission */                    \
    /* ---- Controls. ---- */                                                                                \
    REF(SceneObject, shturval, Required) /* steering wheel picture, turned with sliderRotate */              \
    REF(Slider, sliderRotate, Required)  /* turn slider */                                                   \
    REF(Slider, sliderMove, Required)    /* thrust slider */                                                 \
    REF(Button, buttonMenuIcon, Required)                                                                    \
    REF(Button, buttonBombThrower, Required)                                                                 \
    REF(Button, buttonBulletsShoot, Required)                                                                \
    REF(Button, buttonLightningShoot, Required)                                                              \
    REF(Button, buttonShootTeplo, Required)                                                                  \
    REF(Button, button_ShareLinkToGame, Required)                                                            \
    /* ---- Text labels. ---- */                                                                             \
    REF(Text, textMissionTime, Required)                                                                     \
    REF(Text, playerScoreText, Required)                                                                     \
    REF(Text, playerMoneyText, Required)                                                                     \
    REF(Text, missionCompletedEarnMoneyText, Required)                                                       \
    REF(Text, playerBulletsCountText, Required)                                                              \
    REF(Text, playerCommonBombsCountText, Required)                                                          \
    REF(Text, playerTeslaCountText, Required)                                                                \
    REF(Text, playerNewRankText, Required)                                                                   \
    REF(Text, playerTeploCountText, Required)                                                                \
    REF(Text, M1TargetText, Required)                                                                        \
    REF(Text, M2TargetText, Required)                                                                        \
    REF(Text, M3TargetText, Required)                                                                        \
    REF(Text, M4TargetText, Required)                                                                        \
    REF(Text, M5TargetText, Required)                                                                        \
    REF(Text, M5TargetText2, Required)                                                                       \
    REF(Text, M6TargetText, Required)                                                                        \
    REF(Text, M7TargetText, Required)                                                                        \
    REF(Text, M8TargetText, Required)                                                                        \
    REF(Text, M9TargetText, Required)                                                                        \
    REF(Text, M10TargetText, Required)                                                                       \
    REF(Text, textInterstitialMessage, Required)                                                             \
    REF(Text, textNewRankPromtMessage, Required)                                                             \
    REF(Text, textM2BarrelsCount, Required)                                                                  \
    REF(Text, textM2TimeCount, Required)                                                                     \
    REF(Text, textM4BulletsCount, Required)                                                                  \
    REF(Text, textM4MissilesCount, Required)                                                                 \
    REF(Text, text1M4TeslaCount, Required)                                                                   \
    REF(Text, text2M4TeslaCount, Required)                                                                   \
    REF(Text, textShareLinkOrViewAd, Required)                                                               \
    REF(Text, PanelBonusMissionText, Required)

class Scene1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Scene1Manager";
    static void reflect(platform::TypeBuilder<Scene1Manager>& t);

    // The name of the object the director sits on; other components look it up by this name.
    static constexpr const char* kObjectName = "SceneManager";
    // The director of the scene (on the active object "SceneManager"); empty when there is none.
    static platform::Ref<Scene1Manager> find(const platform::Scene& scene);
    // The director for a component that keeps it in `scm`, looked up when still empty (an animation
    // event or a contact may come before the component's start); nullptr, logged naming `what`, when
    // the scene has none.
    static Scene1Manager* findFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                                  std::string_view what);
    // Writes the state for such a component; logs when there is no director.
    static void writeStateFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                              GameStatus state);

    // ---- dispatch ----
    using Handler = battle::Handler;
    // The table this director runs: the game's (DispatchTable::game()) unless a test gives it
    // another, which must outlive the director.
    void useDispatchTable(const DispatchTable& table) { dispatch_ = &table; }

    // One step of the flow: the current state's handler, then the mission clock. fixedUpdate runs it.
    void fixedUpdate() override;
    void runStep();
    // Called by a handler that returns early: this step does not tick the mission clock.
    void skipClockTick() { skipClockTick_ = true; }

    // "HH:MM:SS" of a span of this many seconds (rounded to milliseconds; whole days dropped).
    static std::string missionTimeText(float seconds);

    // ---- start-up (runs once, before the first step) ----
    void start() override;
    // Handlers of the first two states: SCENE_STARTED repairs a stored mission of 0, START_Begin
    // picks the mission's intro.
    void onSceneStarted();
    void onStartBegin();

    // ---- operations that write the state (bound by scene buttons, animation events and delayed calls) ----
    void setState_INTRO_MISSION1_End();
    void setState_INTRO_MISSION2_End();
    void setState_INTRO_MISSION3_End();
    void setState_INTRO_MISSION4_WAVE1_End();
    void setState_INTRO_MISSION4_WAVE2_End();
    void setState_INTRO_MISSION5_End();
    void setState_INTRO_MISSION6_End();
    void setState_INTRO_MISSION7_End();
    void setState_INTRO_MISSION8_End();
    void setState_INTRO_MISSION9_End();
    void setState_INTRO_MISSION10_End();
    void setState_INTRO_MISSION1_ANIMATION1_End();
    void setState_MISSION8_COMPLETED_Begin();
    // Mission 8's plant blows up: M8PlantExplosion[0..14] one every 0.5 s, "megaVzriv" with the last.
    platform::Routine TimerRoutine_PlantExplose();
    void setState_PLAYER_CHOOSING_PLANE_Begin(); // also stops the animator of M9EnemyVechiclesCollection
    void setState_ENEMY_CHOOSING_AI_Begin();
    void setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin();
    void setState_MISSION_UNIVERSAL_FAILED_Begin();
    void setState_MISSION_UNIVERSAL_FAILED_End();

    // ---- pauses ----
    // Disable / enable the sound registry's component; the flow keeps running.
    void pauseGame();
    void unpauseGame();
    // Global time scale 0 / 1: physics steps, the flow and the mission clock stop together.
    void pauseFullGame();
    void unpauseFullGame();
    // Back to the main menu (build index 0).
    void StartScene();

    // Puts cameraRotationPivot on the focus, makes the camera of its child "VcamRotate" live and
    // turns the pivot about world up by 5 degrees per second of step time. Completion and failure
    // states call it every step.
    void orbitCamera(platform::Ref<platform::SceneObject> focus);

    // ---- score and money: change the field, its label and its key, and save at once ----
    void addPlayerScore(int scoreToAdd);
    void addPlayerMoney(int moneyToAdd); // money never goes below 0

    // ---- score, money and ranks ----
    // Both changes above pulse their label; a score change also schedules checkNewRankWithDelay.
    static constexpr float kRankCheckDelay = 3.0f; // game seconds from a score change to its rank check
    // The rank title for score i in the current gameLanguage.
    std::string getRank(int i) const;
    // Runs only as the delayed call of addPlayerScore: announces a changed title and freezes the game.
    void checkNewRankWithDelay();
    // The rank prompt's button: closes the prompt and lets the game run again.
    void closeNewRankPromt();
    // The operations of this block, added to the director's type by reflect.
    static void reflectScoreAndRanks(platform::TypeBuilder<Scene1Manager>& t);
    // ---- mission-end check ----
    // Writes the mission's completion state or MISSION_UNIVERSAL_FAILED_Begin and returns true when
    // the current mission is won or lost; false (nothing written) while it goes on.
    bool checkIfMissionEnd();

    // ---- advert requests, through the network of each name ----
    void RequestRewardedAdYandex();
    void RequestInterstitialYandex();
    void RequestBannerYandex();
    void RequestRewardedAdGoogle();
    void RequestInterstitialGoogle();

    // ---- player turn ----
    // Puts a plane back at flight height and levels it (keeps only its yaw); nothing for none.
    void planeTransformInAirNormalization(platform::Ref<platform::SceneObject> activePlane);
    // 1 when targetDir lies to the right of fwd about up, -1 to the left, 0 when in line.
    static float AngleDir(const glm::vec3& fwd, const glm::vec3& targetDir, const glm::vec3& up);
    // Makes the virtual camera of that plane live (by its name and the mission); else keeps the live one.
    void moveCameraToChosenUser(platform::Ref<platform::SceneObject> chosenUser);
    // ---- camera ----
    void switchToVcam_Free_Camera(); // makes vCam_Free live
    // ---- contacts, crashes and pausing ----
    // Both crash operations act on m_focusedObject: explosion, trailing flame, gravity, a shove
    // forward and a roll; the player's also hides the flight controls.
    void crashPlayerPlane();
    void crashEnemyPlane();
    // The propeller of m_focusedObject comes off and falls away spinning (nothing when it has none).
    void crashPlayerPropeller();
    void crashEnemyPropeller();
    // Freeze the side's active plane, remembering the state, its velocity and the live camera (one
    // memory for both sides: a second pause overwrites the first); unpause gives them back.
    void pause_Player_Plane();
    void unpause_Player_Plane();
    void pause_Enemy_Plane();
    void unpause_Enemy_Plane();
    // The operations of this block, added to the director's type by reflect.
    static void reflectContacts(platform::TypeBuilder<Scene1Manager>& t);

    // ---- player weapons ----
    // Each use costs one unit of its count (stored and saved at once); with none left, panelNoAmmo
    // shows and nothing else happens. Bullets and lightning leave the state alone; the bomb pauses
    // the plane and writes 124.
    void playerPlaneBulletShoot();
    void playerPlaneCommonBombShoot();
    void playerAirplaneTeslaShoot();
    // The operations of this block, added to the director's type by reflect.
    static void reflectWeapons(platform::TypeBuilder<Scene1Manager>& t);

    // ---- heat trap ----
    // The heat-trap button: one trap (stored and saved) makes the rocket homing on a player plane
    // blow up 2 s later; with none left panelNoAmmo shows. Nothing without a rocket in the air.
    void shootTeplo();
    void buttonShootTeploEnable();  // shows buttonShootTeplo
    void buttonShootTeploDisable(); // hides buttonShootTeplo
    // The operations of this block, added to the director's type by reflect.
    static void reflectHeatTrap(platform::TypeBuilder<Scene1Manager>& t);

    // ---- buildings ----
    // Breaks a barrier open: every rigid body of it and its active children turns dynamic and gets a
    // shove, towards +x when the unit's name has "Hammer", else towards -x. Code in units/Buildings.cpp.
    void crashShlakbaum(platform::Ref<platform::SceneObject> shlakbaum,
                        platform::Ref<platform::SceneObject> vinovnik);

    // ---- mission 4's wave units ----
    // Each switches on the one attacker it names (scheduled by the waves' starts); the unit's clips
    // and components take over. Code in units/M4WaveUnits.cpp.
    void M4Tank1Enable();
    void M4Tank2Enable();
    void M4Tank3Enable();
    void M4Tank4Enable();
    void M4Helicopter1Enable();
    void M4Helicopter2Enable();
    void M4Helicopter3Enable();
    void M4Helicopter4Enable();
    // The operations of this block, added to the director's type by reflect.
    static void reflectM4WaveUnits(platform::TypeBuilder<Scene1Manager>& t);

    // ---- missions 1 to 5 ----
    // Mission 2's tip, 3 s into the search: vCamM2B1 shows the fourth barrel, then (3 s later) the
    // free camera is back.
    void showM2B1Tip();
    // Mission 4's first fly-in: vCamM4Wave1Intro goes live and Mission4Wave1Drones plays; its last
    // event (M4Wave1Manager) starts the wave.
    void playMission4Wave1Intro();
    // Mission 5's briefing has two pages: the first page's Next button shows the second, whose button
    // starts the mission.
    void showPanelMission5Info2();
    // The operations of this block, added to the director's type by reflect.
    static void reflectMissions1to5(platform::TypeBuilder<Scene1Manager>& t);
    // ---- mission 7 ----
    // The tip, 3 s into the search: vCamM2B1 shows the first barrel, then the free camera is back.
    void showM7B1Tip();
    static void reflectMission7(platform::TypeBuilder<Scene1Manager>& t);
    // Decided once, when the completion panel opens: the marks it shows are what the End pays, even
    // when the clock runs on while the panel waits for its button.
    bool missionBonusEarned = false;
    // The completion's reward went out; a second press of a panel that stays shown pays nothing.
    bool missionRewardPaid = false;

    // ---- mission 10, code in battle/Mission10.cpp ----
    // The first group's fly-in is over: its four jets take up their places, facing south.
    void M10Animation1End();
    // A player plane crossed the gorge (M10TriggerGroup2): the second group flies in, once.
    void M10TriggerGroup2_AnimationEnable();
    // The second group's fly-in is over: its jets take up their places.
    void M10Animation2End();
    void playSoundIstrebitelPolet();
    void disableM10BigRocketLaunchBase();
    // The operations of this block, added to the director's type by reflect.
    static void reflectMission10(platform::TypeBuilder<Scene1Manager>& t);
    // The gorge was crossed in the middle of a player's flight: the second group's cut-scene hands
    // back to that flight, so it ends as every flight does (trail box, the enemy's turn).
    bool M10Group2InterruptedFlight = false;

    // ---- airport defence (mission 4), code in battle/AirportDefence.cpp ----
    // A wave's step calls M4TurretsManager while a finger is down: a drag moves the aim marker of
    // the turret whose panel shows, and each marker creeps back within reach of its turret.
    void M4TurretsManager();
    static constexpr float kM4AimReach = 95.0f; // m from its turret a marker is pulled back within
    void playerAirportBulletShoot();            // one gun shot; only counts against the bonus
    // One missile; the launch button hides and comes back 4 s later (M4ButtonMissileLaunchEnable).
    void playerAirportMissleShoot();
    static constexpr float kM4MissileReload = 4.0f; // s the launch button stays hidden
    void M4ButtonMissileLaunchEnable();
    void M4switchToMissile();      // the missile turret's panel, marker and camera
    void M4switchToBulletTurret(); // the gun's panel, marker and camera
    // Every drone in the air falls, for one lightning charge; with none, panelNoAmmo.
    void killDronesWithLightning();
    // Each spawns one drone flying at the airfield and schedules itself again.
    void M4Wave1DroneInstantiate();
    void M4Wave2DroneInstantiate();
    void M4Wave3DroneInstantiate();
    void M4Hammer1Enable(); // the wave's jeeps drive in
    void M4Hammer2Enable();
    // A wave is being fought (36, 42, 48): only then can anything destroy the airfield, so nothing
    // late writes 53 over a completion or a reload.
    bool M4WaveIsRunning() const;
    // The operations of this block, added to the director's type by reflect.
    static void reflectAirportDefence(platform::TypeBuilder<Scene1Manager>& t);

    // ---- mission end, shop and adverts ----
    // The shop: goToShop remembers the state and pauses the sounds, onShopExit gives both back.
    // While it is open the flow waits in GO_TO_SHOP_Continue: a state written beneath it (a unit's
    // clip ending, a bomb landing) becomes the state the exit returns to.
    void goToShop();
    void onShopExit();
    bool isShopOpen() const { return shopOpen_; }
    void stopAllSounds(); // every sound of the sound registry's list, by name
    // Reloads the active scene by its name (at the end of the frame).
    void resatartMissionWithDelay();
    static constexpr float kRestartDelay = 2.0f; // game seconds before a reload with no advert
    // The current mission's bonus condition: its picture and text, then the panel.
    void showPanelBonusMission();
    // The rewarded advert of the language's network (Yandex for Russian, Google for English);
    // with none to show, panelNoInternet, and at a mission end the reload 2 s later.
    void ShowRewardedAd();
    void ShowInterstitial();
    void testShowInterstitial(); // the Yandex interstitial at once, loaded or not
    // The reward panel's button: 50 money, or the barrel hint during a barrel search. A panel shown
    // for a share pays the share instead (giveMoneyForSharedLink), whatever the state.
    void giveMoneyForReawardedAd();
    // The share's own reward: 50 money once per visit of the battle scene, in every state.
    void giveMoneyForSharedLink();
    void shareLinkToGameWithFriends();
    // The share sheet's answer; pays through the reward panel only when shared, and only for the
    // visit's first share, whichever control opened the sheet.
    void OnUserShareLinkToGameCallback(int result, const std::string& shareTarget);
    bool linkSharedThisVisit = false; // a share has been confirmed since the battle scene loaded
    bool shareRewardWaiting = false;  // the reward panel shows for that share and has not paid yet
    // Every event of both networks comes here, by network name ("Yandex", "Google").
    void onAdvertEvent(const std::string& network, const services::AdEvent& event);
    // The operations of this block, added to the director's type by reflect.
    static void reflectMissionEnd(platform::TypeBuilder<Scene1Manager>& t);

    // ================================ director state ================================
    GameStatus gameStatus = GameStatus::SCENE_STARTED; // the current state, handled at the next step
    bool missionComleted = false; // the mission-end check sent the flow to a completion state
    float missionTimer = 0.0f;    // mission clock, game seconds

    // Inventory mirror: loaded at start-up, each change written back to its key at once.
    int inventoryCurrentMission = 0;               // mission being played, 1 to 10
    int inventoryUnlockedMissions = 0;             // highest mission the main menu offers
    int inventoryPlayerScore = 0;                  // score, may be negative
    int inventoryPlayerMoney = 0;                  // money, never below 0
    int inventoryPlayerBullets = 0;                // machine-gun bullets
    int inventoryPlayerCommonBombs = 0;            // common bombs
    int inventoryPlayerTesla = 0;                  // lightning charges
    int inventoryPlayerTeplo = 0;                  // heat traps
    std::string inventoryPlayerRank;               // rank title; objective texts begin with it
    GameLanguage gameLanguage = GameLanguage::RUS; // text language, set at start-up

    int mission1PlayerHODCount = 0;      // player moves done in mission 1
    bool M3bothPlanesWasChoosed = false; // the player picked a second plane in this mission
    platform::Ref<platform::SceneObject> M3firstChosenPlane;       // first plane picked in the mission
    int totalM2BarrelToFind = 0;                                   // barrels when mission 2's search began
    int totalM7BarrelToFind = 0;                                   // barrels when mission 7's search began
    int M4MissilessUsed = 0;                                       // missiles fired from the airport turret
    bool M6DoReward = false;                                       // mission 6 bonus earned
    GameStatus gameStatus_Before_Shop = GameStatus::SCENE_STARTED; // state to return to from the shop

    // Saved while a plane is paused.
    GameStatus rememberedGameStatus = GameStatus::SCENE_STARTED;   // the state at the pause
    glm::vec3 rememberedPlaneVelocity{0.0f};                       // m/s
    platform::Ref<platform::VirtualCamera> rememberedActiveCamera; // the live camera at the pause
    bool playerPlaneIsPaused = false;                              // the player's active plane is frozen
    bool enemyPlaneIsPaused = false;                               // the enemy's active plane is frozen

    glm::vec3 positionBeforePlayerPlaneMove{0.0f}; // world position, metres
    glm::vec3 positionAfterPlayerPlaneMove{0.0f};  // world position, metres
    glm::vec3 positionBeforeEnemyPlaneMove{0.0f};  // world position, metres
    glm::vec3 positionAfterEnemyPlaneMove{0.0f};   // world position, metres
    float lastPlayerMoveForce = 0.0f;              // thrust of the player's last move
    float enemyPlaneThrottleValue = 0.0f;          // thrust the enemy AI chose

    HAMMER1Status hammer1Status = HAMMER1Status::IDLE; // the jeep's last finished turn
    TANK1Status tank1Status = TANK1Status::IDLE;       // the first tank's last finished turn
    TANK2Status tank2Status = TANK2Status::IDLE;       // the second tank's last finished turn
    int hotelWasShootedCount = 0;                      // hits on the hotel
    int churchWasShootedCount = 0;                     // hits on the church
    int domPomeshekaWasShootedCount = 0;               // hits on the landowner's house

    platform::Ref<platform::SceneObject> activePlayerPlane; // the player's plane acting this turn
    platform::Ref<platform::SceneObject> activeEnemyPlane;  // the enemy plane acting this turn
    platform::Ref<platform::Rigidbody> rb;                  // body of the active plane during a move
    platform::Ref<platform::SceneObject> playerPlaneBomb;   // the falling common bomb

    // Effects made once per building when it is hit.
    platform::Ref<platform::SceneObject> smokeHotel, bigExplosionHotel, blackSmokeEdffectHotel,
        myMediumFlamesHotel;
    platform::Ref<platform::SceneObject> smokeChurch, bigExplosionChurch, blackSmokeEdffectChurch,
        myMediumFlamesChurch;
    platform::Ref<platform::SceneObject> smokeDomPomesheka, bigExplosionDomPomesheka,
        blackSmokeEdffectDomPomesheka, myMediumFlamesDomPomesheka;

    // ================================ scene data ================================
    // The members of SKYTURN_DIRECTOR_FIELDS, the list at the top of this file.
    using ObjectList = std::vector<platform::Ref<platform::SceneObject>>;
#define SKYTURN_DIRECTOR_DECLARE_VALUE(type, name, init) type name = init;
#define SKYTURN_DIRECTOR_DECLARE_REF(type, name, rule) platform::Ref<platform::type> name;
    SKYTURN_DIRECTOR_FIELDS(SKYTURN_DIRECTOR_DECLARE_VALUE, SKYTURN_DIRECTOR_DECLARE_REF)
#undef SKYTURN_DIRECTOR_DECLARE_VALUE
#undef SKYTURN_DIRECTOR_DECLARE_REF

private:
    // Adds one step to missionTimer and shows it in textMissionTime.
    void tickMissionClock();
    void warnMissingHandler(GameStatus state);
    void setSoundRegistryEnabled(bool enabled, const char* operation);

    // Start-up steps, in the order start() runs them.
    void translateLevel1AndSetLanguage();
    void startFadeIn();
    void applyMusicVolume();
    void hideMissionObjects();
    void loadInventory();
    void offerDailyGift();
    void requestAdverts();

    bool skipClockTick_ = false; // set by a handler that returned early
    bool shopOpen_ = false;      // from goToShop to onShopExit
    void holdFlowUnderShop();    // keeps a state written while the shop is open for its exit
    int loggedStatus_ = -1;      // the state last written to the debug log
    std::bitset<static_cast<std::size_t>(kGameStatusCount)> warnedNoHandler_; // states already warned about
    bool warnedOrbit_ = false;         // the orbit's missing pivot was logged
    long long clockShownSeconds_ = -1; // whole seconds textMissionTime was last given
    std::string clockShownText_;       // and the text it was given
    const DispatchTable* dispatch_ = &DispatchTable::game();
};

} // namespace battle
