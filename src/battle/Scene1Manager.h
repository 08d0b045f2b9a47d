#pragma once
// The battle director: the one component that holds the battle's state, the player's inventory
// mirror and the references to every scene object, camera, panel and label of the battle. Every
// physics step it runs the handler of the current GameStatus, then ticks the mission clock. Other
// battle components find it on the object "SceneManager" (see find) and read and write its fields
// directly; they move the flow on by writing gameStatus or calling a setState_... operation, and the
// next step handles the last value written.
//
// The handlers live with their subjects (turn code in turns/, mission scripts in battle/, ...): each
// subject's registration function fills its slots with setHandler, so this file never lists them.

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
#include <vector>

namespace platform {
class Scene;
}
namespace services {
struct AdEvent;
}

namespace battle {

class Scene1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Scene1Manager";
    static void reflect(platform::TypeBuilder<Scene1Manager>& t);

    // The name of the object the director sits on; other components look it up by this name.
    static constexpr const char* kObjectName = "SceneManager";
    // The director of the scene (on the active object "SceneManager"); empty when there is none.
    static platform::Ref<Scene1Manager> find(const platform::Scene& scene);
    // Writes the state for a component that keeps the director in `scm` (looked up when still
    // empty, as an animation event may come before the component's start); logs when there is none.
    static void writeStateFor(const platform::Component& caller, platform::Ref<Scene1Manager>& scm,
                              GameStatus state);

    // ---- dispatch ----
    // A state's handler. It runs within one step, may write gameStatus any number of times (the last
    // write counts) and may call skipClockTick() when it returns early.
    using Handler = void (*)(Scene1Manager&);
    // Fills the slot of a state that has a handler in the game's design. Refused (and logged) for a
    // value outside 0..210, a waiting state and the states the dispatch sends straight to 108.
    // Passing nullptr empties the slot.
    static void setHandler(GameStatus state, Handler handler);
    static Handler handler(GameStatus state);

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
    // Decided once, when the completion panel opens: the marks it shows are what the End pays, even
    // when the clock runs on while the panel waits for its button.
    bool missionBonusEarned = false;
    // The completion's reward went out; a second press of a panel that stays shown pays nothing.
    bool missionRewardPaid = false;

    // ---- airport defence (mission 4), code in units/AirportDefence.cpp ----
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
    bool missionComleted = false;       // the mission-end check sent the flow to a completion state
    float missionTimer = 0.0f;          // mission clock, game seconds
    bool doMouseInput = false;          // scene: mouse buttons act in parts of the player's turn
    float playerPlanesAirHeight = 0.0f; // scene: world height of flight, metres
    float M4TurretAimspeed = 0.0f;      // scene: speed of the airport turret's aim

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
    platform::Ref<platform::SceneObject> m_focusedObject;   // scene: what completion and failure orbit
    platform::Ref<platform::Rigidbody> rb;                  // body of the active plane during a move
    platform::Ref<platform::SceneObject> playerPlaneBomb;   // the falling common bomb

    // Effects made once per building when it is hit.
    platform::Ref<platform::SceneObject> smokeHotel, bigExplosionHotel, blackSmokeEdffectHotel,
        myMediumFlamesHotel;
    platform::Ref<platform::SceneObject> smokeChurch, bigExplosionChurch, blackSmokeEdffectChurch,
        myMediumFlamesChurch;
    platform::Ref<platform::SceneObject> smokeDomPomesheka, bigExplosionDomPomesheka,
        blackSmokeEdffectDomPomesheka, myMediumFlamesDomPomesheka;

    // Ad unit ids of the two networks (configuration of the build, services/BuildConfig.h; the
    // defaults are the networks' test units).
    std::string adUnitIdRewardedYandex = services::buildConfig().adUnitIdRewardedYandex;
    std::string adUnitIdInterstitialYandex = services::buildConfig().adUnitIdInterstitialYandex;
    std::string adUnitIdBannerYandex = services::buildConfig().adUnitIdBannerYandex;
    std::string adUnitIdRewardedGoogle = services::buildConfig().adUnitIdRewardedGoogle;
    std::string adUnitIdInterstitialGoogle = services::buildConfig().adUnitIdInterstitialGoogle;
    // The keyword every Google request of that kind carries (configuration of the build too).
    std::string adKeywordRewardedGoogle = services::buildConfig().rewardedKeyword;
    std::string adKeywordInterstitialGoogle = services::buildConfig().interstitialKeyword;

    // ================================ scene references ================================
    // All set by the scene file; no code creates them. Empty when the scene leaves one out.
    // ---- Player and enemy units. ----
    std::vector<platform::Ref<platform::SceneObject>> PlayerCharecters; // the player's planes still alive
    std::vector<platform::Ref<platform::SceneObject>> EnemyCharecters;  // the enemies still alive
    platform::Ref<platform::SceneObject> playerPlane1;                  // first player plane
    platform::Ref<platform::SceneObject> playerPlane2;                  // second player plane
    platform::Ref<platform::SceneObject> enemyHammer1;                  // the jeep (mission 1)
    platform::Ref<platform::SceneObject> enemyTank1;                    // first tank (mission 3)
    platform::Ref<platform::SceneObject> enemyTank2;                    // second tank (mission 3)
    platform::Ref<platform::SceneObject> M5enemyPlane1;                 // mission 5 enemy
    platform::Ref<platform::SceneObject> M5enemyPlane2;                 // mission 5 enemy
    platform::Ref<platform::SceneObject> M5enemyPlane3;                 // mission 5 enemy
    platform::Ref<platform::SceneObject> M5enemyBoat;                   // mission 5 enemy
    platform::Ref<platform::SceneObject> M5barrel;                      // mission 5 barrel
    platform::Ref<platform::SceneObject> M6enemyPlane1;                 // mission 6 enemy
    platform::Ref<platform::SceneObject> M6enemyPlane2;                 // mission 6 enemy
    platform::Ref<platform::SceneObject> M6enemyPlane3;                 // mission 6 enemy
    platform::Ref<platform::SceneObject> M6enemyTank1;                  // mission 6 enemy
    platform::Ref<platform::SceneObject> M6enemyTank2;                  // mission 6 enemy
    platform::Ref<platform::SceneObject> M6enemyTank3;                  // mission 6 enemy
    platform::Ref<platform::SceneObject> M8enemyPlane1;                 // mission 8 enemy plane
    platform::Ref<platform::SceneObject> M8enemyPlane2;                 // mission 8 enemy plane
    platform::Ref<platform::SceneObject> M8enemyPlane3;                 // mission 8 enemy plane
    platform::Ref<platform::SceneObject> M8enemyPlane4;                 // mission 8 enemy plane
    std::vector<platform::Ref<platform::SceneObject>> M8EnemyUnits;     // mission 8 enemies
    platform::Ref<platform::SceneObject> M9enemyHeli1;                  // mission 9 helicopter
    platform::Ref<platform::SceneObject> M9enemyHeli2;                  // mission 9 helicopter
    platform::Ref<platform::SceneObject> M9enemyHeli3;                  // mission 9 helicopter
    platform::Ref<platform::SceneObject> M9enemyHeli4;                  // mission 9 helicopter
    platform::Ref<platform::SceneObject> M10enemyPlane1;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane2;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane3;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane4;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane5;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane6;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane7;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M10enemyPlane8;                // mission 10 enemy plane
    platform::Ref<platform::SceneObject> M4Hammer1;                     // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4Hammer2;                     // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4Tank1;                       // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4Tank2;                       // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4Tank3;                       // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4Tank4;                       // mission 4 ground unit
    platform::Ref<platform::SceneObject> M4enemyHelicopter1;            // mission 4 helicopter
    platform::Ref<platform::SceneObject> M4enemyHelicopter2;            // mission 4 helicopter
    platform::Ref<platform::SceneObject> M4enemyHelicopter3;            // mission 4 helicopter
    platform::Ref<platform::SceneObject> M4enemyHelicopter4;            // mission 4 helicopter
    // ---- Groups switched on and off per mission. ----
    platform::Ref<platform::SceneObject> m2barrelsCollection;           // mission 2 barrels' parent
    std::vector<platform::Ref<platform::SceneObject>> M2barrels;        // mission 2 barrels
    platform::Ref<platform::SceneObject> m7barrelsCollection;           // mission 7 barrels' parent
    std::vector<platform::Ref<platform::SceneObject>> M7barrels;        // mission 7 barrels
    platform::Ref<platform::SceneObject> Mission4Wave1Drones;           // mission 4 first wave
    platform::Ref<platform::SceneObject> Mission4WaveTanks;             // mission 4 tank wave
    platform::Ref<platform::SceneObject> Mission4WaveHelicopters;       // mission 4 helicopter wave
    platform::Ref<platform::SceneObject> M5IntroModels;                 // mission 5 cut-scene models
    platform::Ref<platform::SceneObject> M6EnemyVechiclesCollection;    // mission 6 convoy
    std::vector<platform::Ref<platform::SceneObject>> M6StreetLights;   // mission 6 street lights
    platform::Ref<platform::SceneObject> M8EnemyVechiclesCollection;    // mission 8 vehicles
    std::vector<platform::Ref<platform::SceneObject>> M8PlantExplosion; // mission 8 plant explosions
    std::vector<platform::Ref<platform::SceneObject>> M8plantSmoke;     // mission 8 plant smoke
    platform::Ref<platform::SceneObject> M8PlantPivot;                  // mission 8 plant fly-over pivot
    platform::Ref<platform::SceneObject> M8Kran;                        // mission 8 crane
    platform::Ref<platform::SceneObject> M9EnemyVechiclesCollection;    // mission 9 vehicles (animated)
    platform::Ref<platform::SceneObject> M9TanksBonusCollection;        // mission 9 bonus tanks
    platform::Ref<platform::SceneObject> M9HelicoptersCollection;       // mission 9 helicopters
    platform::Ref<platform::SceneObject> acidPlantWater;                // mission 8 acid water
    platform::Ref<platform::SceneObject> M10BigRocketLaunchBase;        // mission 10 rocket base
    platform::Ref<platform::SceneObject> M10EnemyGroup1;                // mission 10 first group
    platform::Ref<platform::SceneObject> M10EnemyGroup2;                // mission 10 second group
    platform::Ref<platform::SceneObject> M10TriggerColliderEnemyGroup2; // mission 10 second group's trigger
    platform::Ref<platform::SceneObject> M10GroupVechicle;              // mission 10 vehicles
    platform::Ref<platform::SceneObject> enemyBaseCoordinates;       // mission 10 coordinates to bring home
    platform::Ref<platform::SceneObject> Mission1_Intro_Anim_Model;  // mission 1 cut-scene model
    platform::Ref<platform::SceneObject> shlakBaum1;                 // first barrier
    platform::Ref<platform::SceneObject> shlakBaum2;                 // second barrier
    platform::Ref<platform::SceneObject> holelBuilding;              // the hotel
    platform::Ref<platform::SceneObject> churchBuilding;             // the church
    platform::Ref<platform::SceneObject> domPomeshekaBilding;        // the landowner's house
    platform::Ref<platform::SceneObject> M4playerAirportDeathTarget; // mission 4 airport target
    platform::Ref<platform::SceneObject> M4AirportElectricity;       // mission 4 airport power
    platform::Ref<platform::SceneObject> playerAirportTurret;        // mission 4 gun turret
    platform::Ref<platform::SceneObject> playerAirportMissleTurret;  // mission 4 missile turret
    platform::Ref<platform::SceneObject> M4TurretAim;                // mission 4 gun sight
    platform::Ref<platform::SceneObject> M4MissileAim;               // mission 4 missile sight
    platform::Ref<platform::SceneObject> M4missle;                   // mission 4 missile
    platform::Ref<platform::SceneObject> M4missleLaunchBase;         // mission 4 missile base
    platform::Ref<platform::SceneObject> M4buttonMissileLaunch;      // mission 4 launch button
    // ---- Templates copied at run time. ----
    platform::Ref<platform::SceneObject> drone1Red;               // template
    platform::Ref<platform::SceneObject> drone1Green;             // template
    platform::Ref<platform::SceneObject> drone1Blue;              // template
    platform::Ref<platform::SceneObject> drone1Yellow;            // template
    platform::Ref<platform::SceneObject> myBigExplosion;          // template
    platform::Ref<platform::SceneObject> mySmallExplosion;        // template
    platform::Ref<platform::SceneObject> mySmokeWhiteLight;       // template
    platform::Ref<platform::SceneObject> myBlackSmokeEffect;      // template
    platform::Ref<platform::SceneObject> myMediumFlames;          // template
    platform::Ref<platform::SceneObject> myFlameThrower;          // template
    platform::Ref<platform::SceneObject> playerPlaneBullet;       // template
    platform::Ref<platform::SceneObject> playerPlaneBombTemplate; // template
    // ---- World and camera rig. ----
    platform::Ref<platform::SceneObject> directionalLight; // the sun
    platform::Ref<platform::SceneObject> clouds;           // cloud layer
    platform::Ref<platform::SceneObject> cameraRain;       // rain in front of the camera
    platform::Ref<platform::SceneObject> water1;           // water surface
    platform::Ref<platform::SceneObject> water2;           // water surface
    platform::Ref<platform::SceneObject> water3;           // water surface
    std::string nightWaterMaterial;                        // material id of the night water
    std::string nightSkyMaterial;                          // material id of the night sky
    platform::Ref<platform::SceneObject> scrollAndPinch;   // the free camera's touch control
    platform::Ref<platform::SceneObject>
        cameraRotationPivot;        // orbit pivot; its child "VcamRotate" has the orbit camera
    std::vector<std::string> music; // music clip names, indexed 1 to 7 by the missions
    // ---- Virtual cameras. ----
    platform::Ref<platform::VirtualCamera> vCam_Free;
    platform::Ref<platform::VirtualCamera> vCam_PlayerPlane1;
    platform::Ref<platform::VirtualCamera> vCam_PlayerPlane2;
    platform::Ref<platform::VirtualCamera> vCam_EnemyPlane1;
    platform::Ref<platform::VirtualCamera> vCam_EnemyPlane2;
    platform::Ref<platform::VirtualCamera> vCam_EnemyPlane3;
    platform::Ref<platform::VirtualCamera> vCam_EnemyPlane4;
    platform::Ref<platform::VirtualCamera> vCam_PlayerCrahedPlaneFollow;
    platform::Ref<platform::VirtualCamera> vCam_EnemyHammer1_1;
    platform::Ref<platform::VirtualCamera> vCam_EnemyHammer1_2;
    platform::Ref<platform::VirtualCamera> vCam_EnemyHammer1_4;
    platform::Ref<platform::VirtualCamera> vCam_EnemyHammer1_6;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank1_1;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank1_2;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank1_3;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank2_1;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank2_2;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank2_3;
    platform::Ref<platform::VirtualCamera> vCam_EnemyTank2_4;
    platform::Ref<platform::VirtualCamera> vCam_Church;
    platform::Ref<platform::VirtualCamera> vCam_Player_Plane_Bomb;
    platform::Ref<platform::VirtualCamera> vCam_Intro_Mission;
    platform::Ref<platform::VirtualCamera> vCam_Intro_Mission1_Anim1;
    platform::Ref<platform::VirtualCamera> vCam_Intro_Mission1_Anim2;
    platform::Ref<platform::VirtualCamera> vCam_Intro_Mission1_Anim3;
    platform::Ref<platform::VirtualCamera> vCamM2B1;
    platform::Ref<platform::VirtualCamera> vCamM4Turret;
    platform::Ref<platform::VirtualCamera> vCamM4RocketTurret;
    platform::Ref<platform::VirtualCamera> vCamM4Wave1Intro;
    platform::Ref<platform::VirtualCamera> vCamM4Wave2Intro;
    platform::Ref<platform::VirtualCamera> vCamM4Wave3Intro;
    platform::Ref<platform::VirtualCamera> vCamM5Intro;
    platform::Ref<platform::VirtualCamera> vCam_M6EnemyPlane1;
    platform::Ref<platform::VirtualCamera> vCam_M6EnemyPlane2;
    platform::Ref<platform::VirtualCamera> vCam_M6EnemyPlane3;
    platform::Ref<platform::VirtualCamera> vCam_M6EnemyPlane4;
    platform::Ref<platform::VirtualCamera> vCam_M6Animation;
    platform::Ref<platform::VirtualCamera> vCam_M8Plant;
    platform::Ref<platform::VirtualCamera> vCam_M8PlantShake;
    platform::Ref<platform::VirtualCamera> vCam_M8EnemyPlane1;
    platform::Ref<platform::VirtualCamera> vCam_M8EnemyPlane2;
    platform::Ref<platform::VirtualCamera> vCam_M8EnemyPlane3;
    platform::Ref<platform::VirtualCamera> vCam_M8EnemyPlane4;
    platform::Ref<platform::VirtualCamera> vCam_M9HeliPad;
    platform::Ref<platform::VirtualCamera> vCam_M9EnemyHeli1;
    platform::Ref<platform::VirtualCamera> vCam_M9EnemyHeli2;
    platform::Ref<platform::VirtualCamera> vCam_M9EnemyHeli3;
    platform::Ref<platform::VirtualCamera> vCam_M9EnemyHeli4;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_1;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_2;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_3;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_4;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_5;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_6;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_7;
    platform::Ref<platform::VirtualCamera> vCam_M10EnemyL39_8;
    platform::Ref<platform::VirtualCamera> vCam_M10AnimationGroup1;
    platform::Ref<platform::VirtualCamera> vCam_M10AnimationGroup2;
    platform::Ref<platform::VirtualCamera> M10VCam1;
    // ---- Panels. ----
    platform::Ref<platform::SceneObject> panelShop;
    platform::Ref<platform::SceneObject> panelInfoBottom;
    platform::Ref<platform::SceneObject> panelMissionFailed;
    platform::Ref<platform::SceneObject> panelControl;
    platform::Ref<platform::SceneObject> panelMission1Info;
    platform::Ref<platform::SceneObject> panelMission2Info;
    platform::Ref<platform::SceneObject> panelMission3Info;
    platform::Ref<platform::SceneObject> panelMission4Info;
    platform::Ref<platform::SceneObject> panelMission5Info;
    platform::Ref<platform::SceneObject> panelMission5Info2; // the briefing's second page
    platform::Ref<platform::SceneObject> panelMission6Info;
    platform::Ref<platform::SceneObject> panelMission7Info;
    platform::Ref<platform::SceneObject> panelMission8Info;
    platform::Ref<platform::SceneObject> panelMission9Info;
    platform::Ref<platform::SceneObject> panelMission10Info;
    platform::Ref<platform::SceneObject> panelMission1Completed;
    platform::Ref<platform::SceneObject> panelMission2Completed;
    platform::Ref<platform::SceneObject> panelMission3Completed;
    platform::Ref<platform::SceneObject> panelMission4Completed;
    platform::Ref<platform::SceneObject> panelMission5Completed;
    platform::Ref<platform::SceneObject> panelMission6Completed;
    platform::Ref<platform::SceneObject> panelMission7Completed;
    platform::Ref<platform::SceneObject> panelMission8Completed;
    platform::Ref<platform::SceneObject> panelMission9Completed;
    platform::Ref<platform::SceneObject> panelMission10Completed;
    platform::Ref<platform::SceneObject> panelGiftMoney100;
    platform::Ref<platform::SceneObject> panelNoAmmo;
    platform::Ref<platform::SceneObject> panelShowInterstitial;
    platform::Ref<platform::SceneObject> panelCenterBlue;
    platform::Ref<platform::SceneObject> panelTitri;
    platform::Ref<platform::SceneObject> panelDarkIn;
    platform::Ref<platform::SceneObject> panelDarkOut;
    platform::Ref<platform::SceneObject> panelShowNewRankPromt;
    platform::Ref<platform::SceneObject> panelM4AirportTurretControl;
    platform::Ref<platform::SceneObject> panelM4AirportMissleControl;
    platform::Ref<platform::SceneObject> panelNoInternet;
    platform::Ref<platform::SceneObject> panelShowRewardedMoney;
    platform::Ref<platform::SceneObject> panelM2BarrelsCount;
    platform::Ref<platform::SceneObject> PanelBonusMission;
    // ---- Bonus marks on the completion panels: money and score mark per mission. ----
    platform::Ref<platform::Image> ImageM1Reward;
    platform::Ref<platform::Text> TextM1Reward;
    platform::Ref<platform::Image> ImageM1ScoreReward;
    platform::Ref<platform::Text> TextM1ScoreReward;
    platform::Ref<platform::Image> ImageM2Reward;
    platform::Ref<platform::Text> TextM2Reward;
    platform::Ref<platform::Image> ImageM2ScoreReward;
    platform::Ref<platform::Text> TextM2ScoreReward;
    platform::Ref<platform::Image> ImageM3Reward;
    platform::Ref<platform::Text> TextM3Reward;
    platform::Ref<platform::Image> ImageM3ScoreReward;
    platform::Ref<platform::Text> TextM3ScoreReward;
    platform::Ref<platform::Image> ImageM4Reward;
    platform::Ref<platform::Text> TextM4Reward;
    platform::Ref<platform::Image> ImageM4ScoreReward;
    platform::Ref<platform::Text> TextM4ScoreReward;
    platform::Ref<platform::Image> ImageM5Reward;
    platform::Ref<platform::Text> TextM5Reward;
    platform::Ref<platform::Image> ImageM5ScoreReward;
    platform::Ref<platform::Text> TextM5ScoreReward;
    platform::Ref<platform::Image> ImageM6Reward;
    platform::Ref<platform::Text> TextM6Reward;
    platform::Ref<platform::Image> ImageM6ScoreReward;
    platform::Ref<platform::Text> TextM6ScoreReward;
    platform::Ref<platform::Image> ImageM7Reward;
    platform::Ref<platform::Text> TextM7Reward;
    platform::Ref<platform::Image> ImageM7ScoreReward;
    platform::Ref<platform::Text> TextM7ScoreReward;
    platform::Ref<platform::Image> ImageM8Reward;
    platform::Ref<platform::Text> TextM8Reward;
    platform::Ref<platform::Image> ImageM8ScoreReward;
    platform::Ref<platform::Text> TextM8ScoreReward;
    platform::Ref<platform::Image> ImageM9Reward;
    platform::Ref<platform::Text> TextM9Reward;
    platform::Ref<platform::Image> ImageM9ScoreReward;
    platform::Ref<platform::Text> TextM9ScoreReward;
    platform::Ref<platform::Image> ImageM10Reward;
    platform::Ref<platform::Text> TextM10Reward;
    platform::Ref<platform::Image> ImageM10ScoreReward;
    platform::Ref<platform::Text> TextM10ScoreReward;
    platform::Ref<platform::Image> PanelBonusMissionImageReward; // picture of the mission's bonus
    std::vector<std::string> m_Sprites;                          // picture ids, one per mission
    // ---- Controls. ----
    platform::Ref<platform::SceneObject> shturval; // steering wheel picture, turned with sliderRotate
    platform::Ref<platform::Slider> sliderRotate;  // turn slider
    platform::Ref<platform::Slider> sliderMove;    // thrust slider
    platform::Ref<platform::Button> buttonMenuIcon;
    platform::Ref<platform::Button> buttonBombThrower;
    platform::Ref<platform::Button> buttonBulletsShoot;
    platform::Ref<platform::Button> buttonLightningShoot;
    platform::Ref<platform::Button> buttonShootTeplo;
    platform::Ref<platform::Button> button_ShareLinkToGame;
    // ---- Text labels. ----
    platform::Ref<platform::Text> textMissionTime;
    platform::Ref<platform::Text> playerScoreText;
    platform::Ref<platform::Text> playerMoneyText;
    platform::Ref<platform::Text> missionCompletedEarnMoneyText;
    platform::Ref<platform::Text> playerBulletsCountText;
    platform::Ref<platform::Text> playerCommonBombsCountText;
    platform::Ref<platform::Text> playerTeslaCountText;
    platform::Ref<platform::Text> playerNewRankText;
    platform::Ref<platform::Text> playerTeploCountText;
    platform::Ref<platform::Text> M1TargetText;
    platform::Ref<platform::Text> M2TargetText;
    platform::Ref<platform::Text> M3TargetText;
    platform::Ref<platform::Text> M4TargetText;
    platform::Ref<platform::Text> M5TargetText;
    platform::Ref<platform::Text> M5TargetText2;
    platform::Ref<platform::Text> M6TargetText;
    platform::Ref<platform::Text> M7TargetText;
    platform::Ref<platform::Text> M8TargetText;
    platform::Ref<platform::Text> M9TargetText;
    platform::Ref<platform::Text> M10TargetText;
    platform::Ref<platform::Text> textInterstitialMessage;
    platform::Ref<platform::Text> textNewRankPromtMessage;
    platform::Ref<platform::Text> textM2BarrelsCount;
    platform::Ref<platform::Text> textM2TimeCount;
    platform::Ref<platform::Text> textM4BulletsCount;
    platform::Ref<platform::Text> textM4MissilesCount;
    platform::Ref<platform::Text> text1M4TeslaCount;
    platform::Ref<platform::Text> text2M4TeslaCount;
    platform::Ref<platform::Text> textShareLinkOrViewAd;
    platform::Ref<platform::Text> PanelBonusMissionText;

private:
    // Adds one step to missionTimer and shows it in textMissionTime (when the label is set).
    void tickMissionClock();
    void warnMissingHandler(GameStatus state);
    // The sound registry's component, found by its registered name (it is kept across loads).
    platform::Component* soundRegistry() const;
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
    bool warnedOrbit_ = false; // the orbit's missing pivot was logged
};

} // namespace battle
