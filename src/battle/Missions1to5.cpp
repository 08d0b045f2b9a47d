// The scripts of missions 1 to 5: each intro's set-up, objective panel and cut-scenes, mission 2's
// barrel search, mission 4's three waves on the clock, and the completions with their rewards. The
// turns in between belong to the turn code; a completion ends in MISSION_RELOADING with an advert.

#include "battle/M4Wave1Manager.h"
#include "battle/M5Intro1Manager.h"
#include "battle/Mission1IntroAnimManager.h"
#include "battle/Scene1Manager.h"

#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "turns/Crashes.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;
using S = GameStatus;

constexpr float kDroneHeight = 62.0f;      // m: drones hover above the flight height
constexpr float kTipDelay = 3.0f;          // s from the search's start to the barrel tip
constexpr float kTipSeconds = 3.0f;        // s the tip camera stays before the free camera is back
constexpr float kEffectSeconds = 7.0f;     // s before an explosion copy is cleared away
constexpr float kRayLength = 1.0e6f;       // m: a tap ray has no practical limit
constexpr int kBarrelScore = 50;           // score per barrel found
constexpr int kCompletionScore = 350;      // score for every completed mission
constexpr int kCompletionMoney = 200;      // money for every completed mission
constexpr int kBonusScore = 500;           // extra score when the bonus condition holds
constexpr int kMission1BonusMoves = 3;     // at most this many finished moves
constexpr float kMission2BonusTime = 180;  // s: under this clock the search earns the bonus
constexpr int kMission4BonusBullets = 200; // at most this many turret bullets over the three waves
constexpr float kWave1Limit = 120.0f;      // clock at which wave 1 is over
// Wave 2 starts at the value wave 1 stopped at, because each mission 4 scene sets the clock back
// to zero in its intro. The shared clock so covers 0 to 120, 120 to 360 and 360 to 660: waves of
// 120, 240 and 300 clock seconds. A changed limit needs the next wave's start changed with it, or
// the clock jumps between waves.
constexpr float kWave2Start = 120.0f;      // clock wave 2 starts from
constexpr float kWave2Limit = 360.0f;      // clock at which wave 2 is over
constexpr float kWave3Start = 360.0f;      // clock wave 3 starts from
constexpr float kWave3Limit = 660.0f;      // clock after which wave 3 can end

// Music slots of the scene's list (music[k]).
constexpr std::size_t kMusicIntro = 1, kMusicCompleted = 2, kMusicBarrels = 4, kMusicTanks = 5,
                      kMusicAirport = 6;

// ---- small null-safe steps ---------------------------------------------------------------------------

void setActive(const Ref<SceneObject>& o, bool active) {
    if (o)
        o->setActive(active);
}
// Overload for component references: it switches the whole object that carries the component, so
// hiding a label or a camera also hides whatever else sits on that object.
template <class C> void setActive(const Ref<C>& c, bool active) {
    if (c)
        c->object().setActive(active);
}

void place(const Ref<SceneObject>& o, const glm::vec3& at) {
    if (o)
        o->transform().setPosition(at);
}

void placeCamera(const Ref<platform::VirtualCamera>& cam, const glm::vec3& at) {
    if (cam)
        cam->transform().setPosition(at);
}

void setText(const Ref<platform::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

// Nothing is switched off here. The camera shown before just loses its place at the top, so when
// two cameras are made live in a row, the later call counts.
void makeLive(const Ref<platform::VirtualCamera>& cam) {
    if (cam)
        cam->moveToTopOfPrioritySubqueue();
}

// Stops the director's music player, gives it music[k] and plays it.
void playMusic(Scene1Manager& m, std::size_t k) {
    auto* player = m.object().getComponent<platform::AudioSource>();
    if (!player) {
        spdlog::warn("DIRECTOR: the director has no music player");
        return;
    }
    player->stop();
    // An index past the end of the list does not silence the mission: the clip stays as it was,
    // and the play below starts that one again.
    if (k < m.music.size())
        player->clip = m.music[k];
    else
        spdlog::warn("DIRECTOR: there is no music[{}]", k);
    player->play();
}

// Missions 3, 4 and 5 call this in their intros. The search keeps a repeated call from listing the
// plane twice, and an unset plane is never added, so the list gets no null entry from here.
void addPlayerPlane2(Scene1Manager& m) {
    if (m.playerPlane2 && std::find(m.PlayerCharecters.begin(), m.PlayerCharecters.end(), m.playerPlane2) ==
                              m.PlayerCharecters.end())
        m.PlayerCharecters.push_back(m.playerPlane2);
}

// An earlier mission already broke the barrier: the intro shows it broken.
void breakBarrier(Scene1Manager& m, const Ref<SceneObject>& barrier, const Ref<SceneObject>& culprit) {
    m.crashShlakbaum(barrier, culprit);
}

// The animator of that object plays the state from its first frame.
void playFromStart(const Ref<SceneObject>& o, std::string_view state) {
    auto* animator = o ? o->getComponent<platform::Animator>() : nullptr;
    if (!animator) {
        spdlog::warn("DIRECTOR: no animator to play '{}'", state);
        return;
    }
    animator->play(state, 0, 0.0f);
}

// Back to the first frame, as if the clip had never played.
void rewind(const Ref<SceneObject>& o) {
    if (auto* animator = o ? o->getComponent<platform::Animator>() : nullptr) {
        animator->rebind();
        // The update of zero length applies the rebound pose in this step without moving time on.
        animator->update(0.0f);
    }
}

// The template is named by a member pointer, so a list of drones can be written out without a
// director at hand; spawnDrones resolves it on the director it is given.
struct DroneAt {
    Ref<SceneObject> Scene1Manager::*drone; // the template
    float x, z;                             // world position at drone height, m
};

// Copies of the drone templates at those points, upright.
void spawnDrones(Scene1Manager& m, std::initializer_list<DroneAt> drones) {
    for (const DroneAt& d : drones) {
        const Ref<SceneObject>& drone = m.*d.drone;
        if (!drone) {
            spdlog::warn("CONTENT: a drone template is missing");
            // A missing template costs just its own drone; the rest of the list still spawns.
            continue;
        }
        SceneObject& copy = m.object().scene().instantiate(*drone, glm::vec3(d.x, kDroneHeight, d.z),
                                                           glm::identity<glm::quat>());
        // Switched on explicitly, so a template that is kept inactive in the scene still gives a
        // visible copy.
        copy.setActive(true);
    }
}

// A copy of an effect template at that point, playing, cleared away later.
void explosionAt(Scene1Manager& m, const Ref<SceneObject>& effect, const glm::vec3& at) {
    if (!effect) {
        spdlog::warn("CONTENT: an explosion template is missing");
        return;
    }
    // Unlike the drones, which are set upright, an effect keeps the rotation its template was
    // given.
    SceneObject& copy = m.object().scene().instantiate(*effect, at, effect->transform().rotation());
    copy.setActive(true);
    if (auto* fx = copy.getComponentInChildren<platform::ParticleEffect>())
        fx->play();
    // The removal is timed and does not ask whether the effect has finished, so an effect that
    // plays longer than kEffectSeconds is cut off. A copy without a particle effect is cleared
    // away just the same.
    m.object().scene().destroy(copy, kEffectSeconds);
}

// The intro camera shows the objective: the rank, then the mission's text in the game's language.
void objectivePanel(Scene1Manager& m, const Ref<SceneObject>& panel, const Ref<platform::Text>& label,
                    std::string_view russian, std::string_view english) {
    makeLive(m.vCam_Intro_Mission);
    // The texts passed in begin with a comma, so the rank goes straight in front without a
    // separator: with the rank X the label reads "X, two enemy tanks were found". A new text for
    // this panel has to start the same way.
    setText(label, m.inventoryPlayerRank + std::string(russian));
    // Russian is written first and then replaced for English, which makes Russian the fallback for
    // any other language value.
    if (m.gameLanguage == GameLanguage::ENG)
        setText(label, m.inventoryPlayerRank + std::string(english));
    setActive(panel, true);
}

// Called before the completions of missions 1, 3 and 5, which are fought with the planes' weapon
// buttons. Mission 2 hides its barrel counter instead, and mission 4 does not call it.
void hideControls(Scene1Manager& m) {
    setActive(m.panelControl, false);
    setActive(m.buttonBombThrower, false);
    setActive(m.buttonBulletsShoot, false);
    setActive(m.buttonLightningShoot, false);
}

void destroyAllTagged(Scene1Manager& m, std::string_view tag) {
    for (const Ref<SceneObject>& o : m.object().scene().findAllWithTag(tag))
        if (o)
            m.object().scene().destroy(*o);
}

// A call that belongs to a part of the airport defence that may not be in the game yet: scheduled
// when the director has it, otherwise named once in the log.
void later(Scene1Manager& m, std::string_view operation, float delaySeconds) {
    // The operation is looked up by name in the director's type information, so a misspelt name
    // ends up in the log as an absent operation and is not scheduled.
    if (m.typeInfo() && m.typeInfo()->operation(operation)) {
        m.invoke(operation, delaySeconds);
        return;
    }
    // The set lives as long as the process, so a name is reported once even though mission 4 goes
    // through a reload between its waves. emplace tells through its second value whether the name
    // was new.
    static std::set<std::string, std::less<>> reported;
    if (reported.emplace(operation).second)
        spdlog::warn("DIRECTOR: the director has no '{}'; mission 4 goes on without it", operation);
}

// ---- objective texts -------------------------------------------------------------------------------

constexpr std::string_view kM1Russian =
    ", разведка обнаружила на нашей территории вражеский военный джип. Необходимо его уничтожить, пока он "
    "не натворил бед.\n\nУничтожьте вражеский военный джип";
constexpr std::string_view kM1English =
    ", our intelligence found an enemy military jeep on our territory. It is necessary to destroy him "
    "before he does trouble.\r\n\r\nDestroy the enemy military jeep";
constexpr std::string_view kM2Russian =
    ", враг разбросал по нашей территории бочки с ядом и химикатами. Они отравляют окружающую среду и "
    "заражают местное население.\n\nНайдите и уничтожьте бочки с ядом, нажав на них пальцем";
constexpr std::string_view kM2English =
    ", the enemy scattered barrels of poison and chemicals across our territory. They poison the "
    "environment and infect the local population.\r\n\r\nFind and destroy poison barrels by tapping them "
    "with your finger";
constexpr std::string_view kM3Russian =
    ", на нашей территории обнаружены 2 вражеских танка. Они намериваются уничтожить гражданские "
    "здания.\r\n\r\nУничтожьте вражеские танки";
constexpr std::string_view kM3English = ", two enemy tanks were found on our territory. They intend to "
                                        "destroy civilian buildings.\r\n\r\n\r\nDestroy enemy tanks";
constexpr std::string_view kM4Russian = ", обнаружены быстро приближающиеся воздушные и наземные вражеские "
                                        "цели.\r\n\r\nОтбейте атаку на наш аэродром";
constexpr std::string_view kM4English = ", rapidly approaching air and ground enemy targets were "
                                        "detected.\r\n\r\nRepel the attack on our airfield";
constexpr std::string_view kM5Russian =
    ", необходимо прорвать оборону ущелья, которое является воротами на "
    "вражескую территорию.\r\n\r\nУничтожьте вражеский корабль и три самолета";
constexpr std::string_view kM5English =
    ", it is necessary to break through the defenses of the gorge, which is "
    "the gate to enemy territory.\r\n\r\nDestroy an enemy ship and three "
    "planes";
// Second page of the mission 5 briefing. It has no leading comma because intro5Begin writes it to
// its own label without the rank; showPanelMission5Info2 brings that page up.
constexpr std::string_view kM5Russian2 =
    "Вражескими самолетами управляет Искусственный Интеллект. У них прочная броня. Ее не пробить пулеметом "
    "или электричеством. Ваши самолеты оборудованы ракетами, которые наводятся на тепловой след позади "
    "вражеского самолета. Пересеките своим самолетом тепловой след от вражеского самолета";
constexpr std::string_view kM5English2 =
    "Artificial Intelligence controls enemy planes. They have strong armor. It cannot be pierced by a "
    "machine gun or electricity. Your aircraft are equipped with missiles that target the heat trail behind "
    "the enemy planes. Cross the heat trail of an enemy planes with your aircraft";

// ---- completions -----------------------------------------------------------------------------------

// What a mission's completion shows and pays.
struct Completion {
    // Has to match the row's place in kCompletions, since completionOf finds a row by position and
    // completionEnd stores progress under this number.
    int mission;                                // 1 to 5
    Ref<SceneObject> Scene1Manager::*panel;     // its completion panel
    Ref<platform::Image> Scene1Manager::*money; // the four bonus marks
    Ref<platform::Text> Scene1Manager::*moneyText;
    Ref<platform::Image> Scene1Manager::*score;
    Ref<platform::Text> Scene1Manager::*scoreText;
    // A plain function pointer, so a lambda used here cannot capture anything; whatever the
    // condition needs must be reachable from the director or be static.
    bool (*bonus)(const Scene1Manager&); // the mission's bonus condition
    bool keepsPanel;                     // mission 4's panel stays shown through the advert and reload
    S continueState;                     // written by the Begin
};

// Bonus condition of missions 3 and 5: the mission was won without both planes having been chosen.
// Both intros clear the flag, so an earlier attempt does not count against the new one.
bool onePlaneOnly(const Scene1Manager& m) {
    return !m.M3bothPlanesWasChoosed;
}

// The rows must stay in mission order without gaps, as completionOf indexes them with the mission
// number minus one.
const Completion kCompletions[] = {
    {1, &Scene1Manager::panelMission1Completed, &Scene1Manager::ImageM1Reward, &Scene1Manager::TextM1Reward,
     &Scene1Manager::ImageM1ScoreReward, &Scene1Manager::TextM1ScoreReward,
     // The winning bomb may fall during the fourth turn, before that move has ended.
     [](const Scene1Manager& m) { return m.mission1PlayerHODCount <= kMission1BonusMoves; }, false,
     S::MISSION1_COMPLETED_Continue},
    {2, &Scene1Manager::panelMission2Completed, &Scene1Manager::ImageM2Reward, &Scene1Manager::TextM2Reward,
     &Scene1Manager::ImageM2ScoreReward, &Scene1Manager::TextM2ScoreReward,
     [](const Scene1Manager& m) { return m.missionTimer < kMission2BonusTime; }, false,
     S::MISSION2_COMPLETED_Continue},
    {3, &Scene1Manager::panelMission3Completed, &Scene1Manager::ImageM3Reward, &Scene1Manager::TextM3Reward,
     &Scene1Manager::ImageM3ScoreReward, &Scene1Manager::TextM3ScoreReward, onePlaneOnly, false,
     S::MISSION3_COMPLETED_Continue},
    {4, &Scene1Manager::panelMission4Completed, &Scene1Manager::ImageM4Reward, &Scene1Manager::TextM4Reward,
     &Scene1Manager::ImageM4ScoreReward, &Scene1Manager::TextM4ScoreReward,
     [](const Scene1Manager&) {
         // The count is static and so outlives the reloads between waves; the director's own
         // fields could not carry the total. Exactly 200 bullets still earn the bonus, 201 do not.
         return frontend::AudioManager::M4BulletsUsedForBonus <= kMission4BonusBullets;
     },
     true, S::MISSION4_COMPLETED_Continue},
    {5, &Scene1Manager::panelMission5Completed, &Scene1Manager::ImageM5Reward, &Scene1Manager::TextM5Reward,
     &Scene1Manager::ImageM5ScoreReward, &Scene1Manager::TextM5ScoreReward, onePlaneOnly, false,
     S::MISSION5_COMPLETED_Continue},
};

// Music 2, the bonus marks, the panel; the bonus is decided here, once.
void completionBegin(Scene1Manager& m, const Completion& c) {
    playMusic(m, kMusicCompleted);
    // The result is kept because completionEnd pays from it later. Asking the condition again at
    // that point could give another answer than the marks the player was shown, for instance if
    // mission 2's clock had moved on past 180.
    m.missionBonusEarned = c.bonus(m);
    // The marks are set in both directions, so marks left visible in the scene vanish when the
    // bonus was not earned.
    setActive(m.*c.money, m.missionBonusEarned);
    setActive(m.*c.moneyText, m.missionBonusEarned);
    setActive(m.*c.score, m.missionBonusEarned);
    setActive(m.*c.scoreText, m.missionBonusEarned);
    setActive(m.*c.panel, true);
    m.gameStatus = c.continueState;
}

// The reward, the bonus flag, the next mission stored, then the reload through an advert.
void completionEnd(Scene1Manager& m, const Completion& c) {
    // The End state can be handled more than once. From the second time on it just repeats the
    // reload state, without a second reward, a second store write or another advert.
    if (m.missionRewardPaid) {
        m.gameStatus = S::MISSION_RELOADING;
        return;
    }
    // Set before anything is paid, so a repeated entry finds the guard closed already.
    m.missionRewardPaid = true;
    const int n = c.mission;
    // Handed to the store writer as a callback, or run directly when there is no store, so the
    // amounts stand in one place. A mission pays 350 score and 200 money; with the bonus the score
    // comes to 350 + 500 = 850 and the money stays the same.
    const auto payReward = [&m] {
        m.addPlayerScore(kCompletionScore);
        m.addPlayerMoney(kCompletionMoney);
        if (m.missionBonusEarned)
            m.addPlayerScore(kBonusScore);
    };
    // The reward and the stored progress (bonus flag, next mission, unlocked missions) are stored
    // together by one writer; the director's mirror follows it.
    if (platform::SettingsStore* store = m.engine().store()) {
        progression::completeMission(*store, n, m.missionBonusEarned, payReward);
        // Read back after the writer has run, so the director takes over what was really stored
        // and does not work out the next mission by a rule of its own.
        m.inventoryCurrentMission = store->getInt(progression::kCurrentMission);
        m.inventoryUnlockedMissions = store->getInt(progression::kUnlockedMissions);
    } else {
        payReward();
        spdlog::error("DIRECTOR: mission {} completed with no settings store; the progress is not kept", n);
        // Without a store the director counts on by itself. The max keeps a replay from locking
        // missions again: finishing mission 2 with 5 unlocked makes 3 the current mission and
        // leaves 5 unlocked.
        m.inventoryCurrentMission = n + 1;
        m.inventoryUnlockedMissions = std::max(m.inventoryUnlockedMissions, n + 1);
    }
    if (!c.keepsPanel)
        setActive(m.*c.panel, false);
    // The state changes before the advert is asked for, so whatever that call sets off already
    // finds the director reloading.
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

// Takes 1 to 5 and does not check it: completionOf(4) is kCompletions[3], while 0 or 6 would read
// outside the table. The handlers below pass constants.
const Completion& completionOf(int mission) {
    return kCompletions[static_cast<std::size_t>(mission - 1)];
}

// ---- mission 1: the jeep ---------------------------------------------------------------------------

void intro1Begin(Scene1Manager& m) {
    playMusic(m, kMusicIntro);
    turns::playSound("sirenaAirport");
    // The plane is moved to its start while the briefing runs and is hidden right after; it
    // appears at the end of the third cut-scene, when the fight begins.
    place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, -15.0f});
    setActive(m.playerPlane1, false);
    setActive(m.playerPlane2, false);
    setActive(m.enemyHammer1, true);
    setActive(m.m2barrelsCollection, false);
    setActive(m.enemyTank1, false);
    setActive(m.enemyTank2, false);
    m.hotelWasShootedCount = 0;
    // Mission 1's bonus compares this count with kMission1BonusMoves, so moves left over from an
    // earlier attempt would cost the player the bonus.
    m.mission1PlayerHODCount = 0;
    // The free camera is only placed here. The objective panel makes the intro camera live next,
    // so this position shows once the free camera gets its turn.
    placeCamera(m.vCam_Free, {-468.0f, 202.0f, -88.0f});
    objectivePanel(m, m.panelMission1Info, m.M1TargetText, kM1Russian, kM1English);
    m.gameStatus = S::INTRO_MISSION1_Continue;
}

// The objective panel's button leaves; the panel must not cover what comes next.
void intro1End(Scene1Manager& m) {
    setActive(m.panelMission1Info, false);
    // The drones are copied in before the cut-scenes start, so they are already in the scene when
    // the first intro camera goes live.
    spawnDrones(
        m, {{&Scene1Manager::drone1Red, -485.0f, 222.0f}, {&Scene1Manager::drone1Yellow, -380.0f, 279.0f}});
    m.gameStatus = S::INTRO_MISSION1_ANIMATION1_Begin;
}

void intro1Animation1Begin(Scene1Manager& m) {
    makeLive(m.vCam_Intro_Mission1_Anim1);
    // The three clips are states of one model's animator. Each Begin makes its own camera live and
    // restarts the model in the same step, so picture and movement change together.
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro1");
    turns::playSound("propellerIntroAnim1");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION1_Continue;
}

void intro1Animation1End(Scene1Manager& m) {
    // The propeller sound belongs to the first clip alone. The siren started in intro1Begin is
    // left on through the second and third clips, until intro1Animation3End stops it.
    turns::stopSound("propellerIntroAnim1");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION2_Begin;
}

void intro1Animation2Begin(Scene1Manager& m) {
    makeLive(m.vCam_Intro_Mission1_Anim2);
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro2");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION2_Continue;
}

void intro1Animation3Begin(Scene1Manager& m) {
    makeLive(m.vCam_Intro_Mission1_Anim3);
    playFromStart(m.Mission1_Intro_Anim_Model, "Mission1Intro3");
    m.gameStatus = S::INTRO_MISSION1_ANIMATION3_Continue;
}

void intro1Animation3End(Scene1Manager& m) {
    // Undoes the hiding done in intro1Begin: the cut-scenes use a model of their own, and from
    // here on the real plane is needed for the choice.
    setActive(m.playerPlane1, true);
    setActive(m.panelDarkIn, false);
    rewind(m.Mission1_Intro_Anim_Model);
    rewind(m.panelDarkIn);
    turns::stopSound("sirenaAirport");
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

// ---- mission 2: barrels ------------------------------------------------------------------------------

std::string barrelCountText(int found, int total) {
    return std::to_string(found) + "/" + std::to_string(total);
}

void intro2Begin(Scene1Manager& m) {
    // The search is judged by this clock, since finishing below kMission2BonusTime earns the
    // bonus; it has to start from zero for each attempt.
    m.missionTimer = 0.0f;
    playMusic(m, kMusicBarrels);
    setActive(m.m2barrelsCollection, true);
    place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, -15.0f});
    setActive(m.playerPlane1, false);
    setActive(m.playerPlane2, false);
    setActive(m.enemyHammer1, false);
    setActive(m.enemyTank1, false);
    setActive(m.enemyTank2, false);
    setActive(m.panelInfoBottom, false);
    // Taken while the list is still full. searchContinue removes every barrel it finds from
    // M2barrels, so the total could not be read from the list later on.
    m.totalM2BarrelToFind = static_cast<int>(m.M2barrels.size());
    setText(m.textM2BarrelsCount, "0/" + std::to_string(m.totalM2BarrelToFind));
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    placeCamera(m.vCam_Free, {-468.0f, 202.0f, -88.0f});
    objectivePanel(m, m.panelMission2Info, m.M2TargetText, kM2Russian, kM2English);
    m.gameStatus = S::INTRO_MISSION2_Continue;
}

void intro2End(Scene1Manager& m) {
    setActive(m.panelMission2Info, false);
    setActive(m.panelM2BarrelsCount, true);
    makeLive(m.vCam_Free);
    // Scheduled by name, so it depends on the registration in reflectMissions1to5. The tip comes 3
    // s after the briefing closes and hands the view back 3 s later, about 6 s into the search.
    m.invoke("showM2B1Tip", kTipDelay);
    m.gameStatus = S::MISSION2_SEARCHING_BARRELS_Begin;
}

// The panel and the free camera were already set by the intro's end. Repeating them lets this
// state be entered by itself and still start with the right view.
void searchBegin(Scene1Manager& m) {
    setActive(m.panelM2BarrelsCount, true);
    makeLive(m.vCam_Free);
    setActive(m.buttonMenuIcon, true);
    m.gameStatus = S::MISSION2_SEARCHING_BARRELS_Continue;
}

// The barrel under the first touch, if the tap hit one still to find.
Ref<SceneObject> tappedBarrel(Scene1Manager& m) {
    Ref<platform::Camera> cam = m.engine().cameras().mainCamera();
    if (!cam)
        return {};
    platform::RaycastHit hit;
    if (!m.engine().physics().raycast(cam->screenPointToRay(m.engine().input().touch(0).position), kRayLength,
                                      hit) ||
        !hit.collider)
        return {};
    Ref<SceneObject> barrel(&hit.collider->object());
    // Looks for the text anywhere in the name, so numbered barrels and copies with a suffix pass.
    // The name alone is not enough: the object must also still be on the list below.
    if (barrel->name().find("M2barrel") == std::string::npos)
        return {};
    // Two fingers lifting in one step see the same point: a barrel is found once.
    if (std::find(m.M2barrels.begin(), m.M2barrels.end(), barrel) == m.M2barrels.end())
        return {};
    return barrel;
}

void searchContinue(Scene1Manager& m) {
    setText(m.textM2TimeCount, Scene1Manager::missionTimeText(m.missionTimer));
    for (const platform::Touch& touch : m.engine().input().touches()) {
        // A tap counts when the finger lifts, so a finger that rests or drags across a barrel does
        // not set it off in every step.
        if (touch.phase != platform::TouchPhase::Ended)
            continue;
        Ref<SceneObject> barrel = tappedBarrel(m);
        if (!barrel)
            continue;
        // The explosion takes its position from the barrel, so it has to come before the barrel is
        // destroyed.
        explosionAt(m, m.mySmallExplosion, barrel->transform().position());
        turns::playSound("vzrivSmall1");
        // Off the list before the count is taken, so the counter and the test for the last barrel
        // see the new state. With 10 barrels in total and 7 left, the label reads "3/10".
        std::erase(m.M2barrels, barrel);
        m.object().scene().destroy(*barrel);
        const int left = static_cast<int>(m.M2barrels.size());
        setText(m.textM2BarrelsCount, barrelCountText(m.totalM2BarrelToFind - left, m.totalM2BarrelToFind));
        m.addPlayerScore(kBarrelScore);
        // The loop may go on to further touches after the last barrel. They find the list empty,
        // so tappedBarrel returns nothing and the score is not paid again.
        if (left == 0)
            m.gameStatus = S::MISSION2_SEARCHING_BARRELS_End;
    }
}

// ---- mission 3: two tanks ------------------------------------------------------------------------------

void intro3Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    // Cleared along with the first chosen plane, because the bonus asks whether both planes were
    // used in this attempt.
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
    playMusic(m, kMusicTanks);
    turns::playSound("sirenaAirport");
    place(m.playerPlane1, {-508.0f, m.playerPlanesAirHeight, 0.0f});
    place(m.playerPlane2, {-508.0f, m.playerPlanesAirHeight, -40.0f});
    setActive(m.playerPlane1, true);
    setActive(m.playerPlane2, true);
    setActive(m.enemyHammer1, false);
    setActive(m.m2barrelsCollection, false);
    // Assigning replaces the whole list, so enemies of an earlier mission do not stay in it.
    m.EnemyCharecters = {m.enemyTank1, m.enemyTank2};
    setActive(m.enemyTank1, true);
    setActive(m.enemyTank2, true);
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    // Needed for a mission with two planes: being placed and active does not put the second plane
    // on the player's list.
    addPlayerPlane2(m);
    placeCamera(m.vCam_Free, {-453.0f, 202.0f, -75.0f});
    objectivePanel(m, m.panelMission3Info, m.M3TargetText, kM3Russian, kM3English);
    m.gameStatus = S::INTRO_MISSION3_Continue;
}

void intro3End(Scene1Manager& m) {
    spawnDrones(
        m, {{&Scene1Manager::drone1Red, -285.0f, 120.0f}, {&Scene1Manager::drone1Yellow, -328.0f, -288.0f}});
    setActive(m.panelMission3Info, false);
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

// ---- mission 4: airport defence -------------------------------------------------------------------------

// A helicopter without its component (or not in the scene) cannot hold the last wave open.
bool helicopterIsDown(const Ref<SceneObject>& helicopter) {
    // The component and its field are fetched by name through the type information, so this code
    // needs no header for the helicopter's class. Renaming either one there makes the helicopter
    // count as down here.
    platform::Component* c = helicopter ? helicopter->getComponent("HelicopterManager") : nullptr;
    const platform::FieldInfo* dead = c && c->typeInfo() ? c->typeInfo()->field("isDead") : nullptr;
    // Covers a missing object, a missing component and a missing field alike. Counting them as
    // down lets wave 3 end; answering false would hold it open for good. The message is limited to
    // one because turretStep can ask in every step.
    if (!dead) {
        static bool reported = false;
        if (!reported)
            spdlog::warn(
                "DIRECTOR: a helicopter of the last wave has no HelicopterManager; it counts as down");
        reported = true;
        return true;
    }
    // Despite its name, write reads here: it turns the field's value into json. A value that is
    // not a boolean counts as still flying.
    const platform::json v = dead->write(*c);
    return v.is_boolean() && v.get<bool>();
}

// Entry for each scene of mission 4, not just for wave 1. It does the set-up that the waves share,
// then uses the count of completed waves to stay with the briefing or to go straight to the intro
// of wave 2 or 3.
void intro4Wave1Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    playMusic(m, kMusicAirport);
    // Scrolling stays off through the waves, where the turret camera is used; the mission's
    // completion turns it on again.
    setActive(m.scrollAndPinch, false);
    const float h = m.playerPlanesAirHeight;
    place(m.playerPlane1, {-508.0f, h, 0.0f});
    place(m.playerPlane2, {-508.0f, h, -40.0f});
    setActive(m.playerPlane1, false);
    setActive(m.playerPlane2, false);
    setActive(m.enemyHammer1, false);
    setActive(m.m2barrelsCollection, false);
    setActive(m.enemyTank1, false);
    setActive(m.enemyTank2, false);
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyHammer1);
    addPlayerPlane2(m);
    // The text is written here and not through objectivePanel, which would also make the general
    // intro camera live and open a panel even when the scene goes on to wave 2 or 3.
    setText(m.M4TargetText, m.inventoryPlayerRank + std::string(kM4Russian));
    if (m.gameLanguage == GameLanguage::ENG)
        setText(m.M4TargetText, m.inventoryPlayerRank + std::string(kM4English));
    setActive(m.Mission4WaveTanks, false);
    setActive(m.Mission4WaveHelicopters, false);
    setText(m.textM4BulletsCount, std::to_string(frontend::AudioManager::M4BulletsUsedForBonus));
    setText(m.textM4MissilesCount, std::to_string(m.M4MissilessUsed));
    // Each wave ends with a reload; the process-wide count says which wave this scene plays.
    if (frontend::AudioManager::M4WavesCompleted == 2) {
        m.gameStatus = S::INTRO_MISSION4_WAVE3_Begin;
        m.skipClockTick();
        return;
    }
    if (frontend::AudioManager::M4WavesCompleted == 1) {
        m.gameStatus = S::INTRO_MISSION4_WAVE2_Begin;
        m.skipClockTick();
        return;
    }
    // Reached with no wave completed, so the briefing is shown once and not again after the
    // reloads between waves.
    setActive(m.panelMission4Info, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE1_Continue;
}

// What every wave starts with: the turret's controls and camera, no clouds in the way.
void waveSetUp(Scene1Manager& m, bool firstWave) {
    setActive(m.clouds, false);
    setActive(m.M4TurretAim, true);
    // A wave starts with the gun: its aim and control panel are on, the missile aim is off.
    setActive(m.M4MissileAim, false);
    setActive(m.panelM4AirportTurretControl, true);
    setText(m.text1M4TeslaCount, std::to_string(m.inventoryPlayerTesla));
    setText(m.text2M4TeslaCount, std::to_string(m.inventoryPlayerTesla));
    // Wave 1 is played against drones, so the ten ground and helicopter attackers are hidden. The
    // later waves leave them as they are and schedule the operations named after them.
    if (firstWave)
        for (Ref<SceneObject> Scene1Manager::*attacker :
             {&Scene1Manager::M4Hammer1, &Scene1Manager::M4Hammer2, &Scene1Manager::M4Tank1,
              &Scene1Manager::M4Tank2, &Scene1Manager::M4Tank3, &Scene1Manager::M4Tank4,
              &Scene1Manager::M4enemyHelicopter1, &Scene1Manager::M4enemyHelicopter2,
              &Scene1Manager::M4enemyHelicopter3, &Scene1Manager::M4enemyHelicopter4})
            setActive(m.*attacker, false);
    makeLive(m.vCamM4Turret);
}

void lookAt(const Ref<SceneObject>& turret, const Ref<SceneObject>& aim) {
    if (turret && aim)
        turret->transform().lookAt(aim->transform().position());
}

// Every step of a wave: aiming, the counters, and a clock that this state advances too, so it runs
// at twice the game's pace. The wave is over past its limit (the last one also needs helicopters 2
// and 3 down).
void turretStep(Scene1Manager& m, float limit, bool lastWave, S end) {
    // The turret operation is called only while a finger is on the screen; turning the turrets,
    // the counters and the clock go on without one.
    if (m.engine().input().touchCount() > 0)
        m.callOperation("M4TurretsManager");
    lookAt(m.playerAirportTurret, m.M4TurretAim);
    lookAt(m.playerAirportMissleTurret, m.M4MissileAim);
    setText(m.textM4BulletsCount, std::to_string(frontend::AudioManager::M4BulletsUsedForBonus));
    setText(m.textM4MissilesCount, std::to_string(m.M4MissilessUsed));
    m.missionTimer += platform::Time::kFixedDeltaTime;
    // The limit itself still belongs to the wave, as the test is strictly greater. The helicopters
    // are looked at only in the last wave and only once the time is up, so shooting them early
    // does not shorten it, and a living one holds it open past the limit.
    if (m.missionTimer > limit &&
        (!lastWave || (helicopterIsDown(m.M4enemyHelicopter2) && helicopterIsDown(m.M4enemyHelicopter3))))
        m.gameStatus = end;
}

void clearWave(Scene1Manager& m) {
    destroyAllTagged(m, "enemyDrone");
    destroyAllTagged(m, "missile");
}

void wave1Begin(Scene1Manager& m) {
    m.missionTimer = 0.0f;
    // Reset in wave 1 and nowhere in waves 2 and 3, because the bonus is judged on the sum over
    // all three.
    frontend::AudioManager::M4BulletsUsedForBonus = 0;
    turns::playSound("sirenaAirport");
    m.M4MissilessUsed = 0;
    waveSetUp(m, true);
    later(m, "M4Wave1DroneInstantiate", 3.0f);
    m.gameStatus = S::MISSION4_WAVE1_Continue;
}

void wave1End(Scene1Manager& m) {
    // Cancelled before the sweep, so a drone call still waiting cannot put a new drone into the
    // scene after it has been cleared.
    m.cancelInvoke("M4Wave1DroneInstantiate");
    clearWave(m);
    // Must be set before the reload, since the next scene reads it to pick its wave. It is
    // assigned and not counted up, so running this state twice still leaves 1.
    frontend::AudioManager::M4WavesCompleted = 1;
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

void intro4Wave2Begin(Scene1Manager& m) {
    makeLive(m.vCamM4Wave2Intro);
    setActive(m.Mission4WaveTanks, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE2_Continue;
}

void intro4Wave2End(Scene1Manager& m) {
    // The tanks shown in the intro are a group of their own for the camera to look at. They go
    // before the wave, whose attackers are separate objects.
    setActive(m.Mission4WaveTanks, false);
    m.gameStatus = S::MISSION4_WAVE2_Begin;
}

void wave2Begin(Scene1Manager& m) {
    // The intro of this scene set the clock to zero, so it is moved to where wave 1 ended; left at
    // zero, the wave would last 360 clock seconds and not 240.
    m.missionTimer = kWave2Start;
    turns::playSound("sirenaAirport");
    waveSetUp(m, false);
    later(m, "M4Wave2DroneInstantiate", 3.0f);
    later(m, "M4Hammer1Enable", 15.0f);
    later(m, "M4Tank1Enable", 40.0f);
    m.gameStatus = S::MISSION4_WAVE2_Continue;
}

void wave2End(Scene1Manager& m) {
    m.cancelInvoke("M4Wave2DroneInstantiate");
    // The two attackers scheduled in wave2Begin carry neither of the tags clearWave is asked for,
    // so they are switched off by hand.
    setActive(m.M4Hammer1, false);
    setActive(m.M4Tank1, false);
    clearWave(m);
    frontend::AudioManager::M4WavesCompleted = 2;
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

void intro4Wave3Begin(Scene1Manager& m) {
    makeLive(m.vCamM4Wave3Intro);
    setActive(m.Mission4WaveHelicopters, true);
    m.gameStatus = S::INTRO_MISSION4_WAVE3_Continue;
}

void intro4Wave3End(Scene1Manager& m) {
    setActive(m.Mission4WaveHelicopters, false);
    m.gameStatus = S::MISSION4_WAVE3_Begin;
}

void wave3Begin(Scene1Manager& m) {
    m.missionTimer = kWave3Start;
    turns::playSound("sirenaAirport");
    waveSetUp(m, false);
    later(m, "M4Wave3DroneInstantiate", 3.0f);
    // The attackers come in three groups, after 1, 60 and 120 s. The wave waits for helicopters 2
    // and 3, and the third is due at 120 s. The clock has 300 s to cover and runs at double pace,
    // so the limit falls at about 150 s, after that arrival. Moving the third helicopter much
    // later would change this order.
    for (const char* op : {"M4Hammer2Enable", "M4Helicopter1Enable", "M4Helicopter2Enable", "M4Tank2Enable"})
        later(m, op, 1.0f);
    later(m, "M4Tank3Enable", 60.0f);
    for (const char* op : {"M4Tank4Enable", "M4Helicopter3Enable", "M4Helicopter4Enable"})
        later(m, op, 120.0f);
    m.gameStatus = S::MISSION4_WAVE3_Continue;
}

void wave3End(Scene1Manager& m) {
    // Called without a name, this drops every call still pending on the director, so no late
    // attacker or drone turns up during the completion.
    m.cancelInvoke();
    clearWave(m);
    m.inventoryCurrentMission = 5; // the completion stores the next mission
    m.gameStatus = S::MISSION4_COMPLETED_Begin;
}

void airportDestroyedBegin(Scene1Manager& m) {
    setActive(m.panelM4AirportMissleControl, false);
    setActive(m.panelM4AirportTurretControl, false);
    // Without a target the explosion is left out, but the sound and the change of state still
    // follow, so the defeat goes through either way.
    if (m.M4playerAirportDeathTarget)
        explosionAt(m, m.myBigExplosion, m.M4playerAirportDeathTarget->transform().position());
    turns::playSound("vzrivStarogoDoma");
    m.gameStatus = S::MISSION4_DESTROY_PLAYER_AIRPORT_Continue;
}

// ---- mission 5: the gorge ----------------------------------------------------------------------------

void intro5AnimationBegin(Scene1Manager& m) {
    playMusic(m, kMusicIntro);
    turns::playSound("playerAirplaneStart");
    setActive(m.M5IntroModels, true);
    makeLive(m.vCamM5Intro);
    playFromStart(m.M5IntroModels, "M5Intro1");
    m.gameStatus = S::INTRO_MISSION5_ANIMATION1_Continue;
}

void intro5Begin(Scene1Manager& m) {
    // The cut-scene's models go before the real planes are shown, or both would be in view at
    // once.
    setActive(m.M5IntroModels, false);
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
    m.missionTimer = 0.0f;
    placeCamera(m.vCam_Free, {-225.0f, 200.0f, -75.0f});
    turns::playSound("sirenaAirport");
    const float h = m.playerPlanesAirHeight;
    place(m.playerPlane1, {-287.0f, h, 0.0f});
    place(m.playerPlane2, {-287.0f, h, -40.0f});
    setActive(m.playerPlane1, true);
    setActive(m.playerPlane2, true);
    // Planes 2 and 3 are given positions; plane 1 stays where the scene has it.
    place(m.M5enemyPlane2, {-84.0f, h, -5.0f});
    place(m.M5enemyPlane3, {-61.0f, h, -51.0f});
    setActive(m.M5enemyPlane1, true);
    setActive(m.M5enemyPlane2, true);
    setActive(m.M5enemyPlane3, true);
    // The warning covers two cases, an unset ship and a ship without the collider. In both the
    // mission carries on.
    if (auto* hull = m.M5enemyBoat ? m.M5enemyBoat->getComponent<platform::CapsuleCollider>() : nullptr)
        hull->setEnabled(true);
    else
        spdlog::warn("CONTENT: M5enemyBoat has no capsule collider");
    setActive(m.M5barrel, true);
    setActive(m.enemyHammer1, false);
    setActive(m.m2barrelsCollection, false);
    setActive(m.enemyTank1, false);
    setActive(m.enemyTank2, false);
    // Just the three planes are listed as enemies; the ship is prepared apart from them, through
    // its collider above.
    m.EnemyCharecters = {m.M5enemyPlane1, m.M5enemyPlane2, m.M5enemyPlane3};
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyHammer1);
    addPlayerPlane2(m);
    objectivePanel(m, m.panelMission5Info, m.M5TargetText, kM5Russian, kM5English);
    setText(m.M5TargetText2, std::string(m.gameLanguage == GameLanguage::ENG ? kM5English2 : kM5Russian2));
    m.gameStatus = S::INTRO_MISSION5_Continue;
}

void intro5End(Scene1Manager& m) {
    setActive(m.panelMission5Info, false);
    // Either page may be open when the briefing ends, depending on whether showPanelMission5Info2
    // was called, so both are closed.
    setActive(m.panelMission5Info2, false);
    spawnDrones(m, {{&Scene1Manager::drone1Red, -258.0f, 46.0f},
                    {&Scene1Manager::drone1Yellow, -199.0f, -29.0f},
                    {&Scene1Manager::drone1Blue, -258.0f, -93.0f}});
    m.gameStatus = S::PLAYER_CHOOSING_PLANE_Begin;
}

// The orbit's focus: what the last hit showed, else the mission's own object.
Ref<SceneObject> focusOr(const Scene1Manager& m, const Ref<SceneObject>& fallback) {
    return m.m_focusedObject ? m.m_focusedObject : fallback;
}

} // namespace

// Must run before the director handles these states. Typically a Begin sets up and moves to its
// Continue, and an End clears up and names the next Begin. The briefing and cut-scene Continue
// states get no handler here, so their End must be set from elsewhere. The component types are
// registered in the same place.
void registerMission1to5Handlers() {
    auto& registry = platform::Registry::instance();
    registry.add<Mission1IntroAnimManager>();
    registry.add<M5Intro1Manager>();
    registry.add<M4Wave1Manager>();

    const auto set = Scene1Manager::setHandler;
    // Mission 1.
    set(S::INTRO_MISSION1_Begin, intro1Begin);
    set(S::INTRO_MISSION1_End, intro1End);
    set(S::INTRO_MISSION1_ANIMATION1_Begin, intro1Animation1Begin);
    set(S::INTRO_MISSION1_ANIMATION1_End, intro1Animation1End);
    set(S::INTRO_MISSION1_ANIMATION2_Begin, intro1Animation2Begin);
    set(S::INTRO_MISSION1_ANIMATION2_End,
        [](Scene1Manager& m) { m.gameStatus = S::INTRO_MISSION1_ANIMATION3_Begin; });
    set(S::INTRO_MISSION1_ANIMATION3_Begin, intro1Animation3Begin);
    set(S::INTRO_MISSION1_ANIMATION3_End, intro1Animation3End);
    set(S::MISSION1_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(1));
    });
    set(S::MISSION1_COMPLETED_Continue, [](Scene1Manager& m) { m.orbitCamera(m.enemyHammer1); });
    set(S::MISSION1_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(1)); });
    // Mission 2.
    set(S::INTRO_MISSION2_Begin, intro2Begin);
    set(S::INTRO_MISSION2_End, intro2End);
    set(S::MISSION2_SEARCHING_BARRELS_Begin, searchBegin);
    set(S::MISSION2_SEARCHING_BARRELS_Continue, searchContinue);
    set(S::MISSION2_SEARCHING_BARRELS_End,
        [](Scene1Manager& m) { m.gameStatus = S::MISSION2_COMPLETED_Begin; });
    set(S::MISSION2_COMPLETED_Begin, [](Scene1Manager& m) {
        // Mission 2 has no weapon buttons to hide, but its counter panel would stay over the
        // completion panel.
        setActive(m.panelM2BarrelsCount, false);
        completionBegin(m, completionOf(2));
    });
    set(S::MISSION2_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(2)); });
    // Mission 3.
    set(S::INTRO_MISSION3_Begin, intro3Begin);
    set(S::INTRO_MISSION3_End, intro3End);
    set(S::MISSION3_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(3));
    });
    set(S::MISSION3_COMPLETED_Continue, [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.enemyTank2)); });
    set(S::MISSION3_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(3)); });
    // Mission 4.
    set(S::INTRO_MISSION4_WAVE1_Begin, intro4Wave1Begin);
    set(S::INTRO_MISSION4_WAVE1_End, [](Scene1Manager& m) {
        // playMission4Wave1Intro hides the panel as well; doing it here too covers a briefing that
        // is left without that intro.
        setActive(m.panelMission4Info, false);
        m.gameStatus = S::MISSION4_WAVE1_Begin;
    });
    set(S::MISSION4_WAVE1_Begin, wave1Begin);
    set(S::MISSION4_WAVE1_Continue,
        [](Scene1Manager& m) { turretStep(m, kWave1Limit, false, S::MISSION4_WAVE1_End); });
    set(S::MISSION4_WAVE1_End, wave1End);
    set(S::INTRO_MISSION4_WAVE2_Begin, intro4Wave2Begin);
    set(S::INTRO_MISSION4_WAVE2_End, intro4Wave2End);
    set(S::MISSION4_WAVE2_Begin, wave2Begin);
    set(S::MISSION4_WAVE2_Continue,
        [](Scene1Manager& m) { turretStep(m, kWave2Limit, false, S::MISSION4_WAVE2_End); });
    set(S::MISSION4_WAVE2_End, wave2End);
    set(S::INTRO_MISSION4_WAVE3_Begin, intro4Wave3Begin);
    set(S::INTRO_MISSION4_WAVE3_End, intro4Wave3End);
    set(S::MISSION4_WAVE3_Begin, wave3Begin);
    set(S::MISSION4_WAVE3_Continue,
        [](Scene1Manager& m) { turretStep(m, kWave3Limit, true, S::MISSION4_WAVE3_End); });
    set(S::MISSION4_WAVE3_End, wave3End);
    set(S::MISSION4_COMPLETED_Begin, [](Scene1Manager& m) {
        completionBegin(m, completionOf(4));
        setActive(m.scrollAndPinch, true);
    });
    set(S::MISSION4_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(4)); });
    set(S::MISSION4_DESTROY_PLAYER_AIRPORT_Begin, airportDestroyedBegin);
    set(S::MISSION4_DESTROY_PLAYER_AIRPORT_Continue,
        [](Scene1Manager& m) { m.gameStatus = S::MISSION4_DESTROY_PLAYER_AIRPORT_END; });
    set(S::MISSION4_DESTROY_PLAYER_AIRPORT_END, [](Scene1Manager& m) {
        // Set before the state changes, so the failure sequence starts with the airport as its
        // focus and not with whatever was hit last.
        m.m_focusedObject = m.M4playerAirportDeathTarget;
        m.gameStatus = S::MISSION_UNIVERSAL_FAILED_Begin;
    });
    // Mission 5.
    set(S::INTRO_MISSION5_ANIMATION1_Begin, intro5AnimationBegin);
    set(S::INTRO_MISSION5_ANIMATION1_End, [](Scene1Manager& m) { m.gameStatus = S::INTRO_MISSION5_Begin; });
    set(S::INTRO_MISSION5_Begin, intro5Begin);
    set(S::INTRO_MISSION5_End, intro5End);
    set(S::MISSION5_COMPLETED_Begin, [](Scene1Manager& m) {
        hideControls(m);
        completionBegin(m, completionOf(5));
    });
    set(S::MISSION5_COMPLETED_Continue, [](Scene1Manager& m) { m.orbitCamera(focusOr(m, m.M5enemyPlane1)); });
    set(S::MISSION5_COMPLETED_End, [](Scene1Manager& m) { completionEnd(m, completionOf(5)); });
}

// ---- director operations ---------------------------------------------------------------------------------

void Scene1Manager::showM2B1Tip() {
    // The fourth barrel, as long as the search has one; with fewer the last one left.
    Ref<SceneObject> barrel;
    // Index 3 needs at least four barrels on the list. With three left, back() gives index 2; with
    // none, the reference stays empty and the tip is skipped.
    if (M2barrels.size() > 3)
        barrel = M2barrels[3];
    else if (!M2barrels.empty())
        barrel = M2barrels.back();
    if (vCamM2B1 && barrel) {
        vCamM2B1->follow = barrel;
        vCamM2B1->lookAt = barrel;
        vCamM2B1->moveToTopOfPrioritySubqueue();
    } else
        spdlog::warn("DIRECTOR: showM2B1Tip: {}",
                     vCamM2B1 ? "no barrel left to show" : "vCamM2B1 is not set");
    // Scheduled whether or not a barrel was shown, so the free camera is asked for again in either
    // case.
    invoke("switchToVcam_Free_Camera", kTipSeconds);
}

// Shows wave 1's drones to the intro camera and leaves gameStatus alone; the wave starts only when
// the intro's End state is set.
void Scene1Manager::playMission4Wave1Intro() {
    setActive(panelMission4Info, false);
    makeLive(vCamM4Wave1Intro);
    setActive(Mission4Wave1Drones, true);
}

void Scene1Manager::showPanelMission5Info2() {
    // Only while the briefing waits: a stray call later must not bring the page back.
    if (gameStatus != GameStatus::INTRO_MISSION5_Continue)
        return;
    setActive(panelMission5Info, false);
    setActive(panelMission5Info2, true);
}

// These names are what invoke and other callers by name look for. "showM2B1Tip" is used in
// intro2End, so renaming it here alone would lose the barrel tip.
void Scene1Manager::reflectMissions1to5(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("showM2B1Tip", &Scene1Manager::showM2B1Tip)
        .op("playMission4Wave1Intro", &Scene1Manager::playMission4Wave1Intro)
        .op("showPanelMission5Info2", &Scene1Manager::showPanelMission5Info2);
}

} // namespace battle
