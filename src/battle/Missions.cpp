// The missions' common steps and the completion table with its rewards.

#include "battle/Missions.h"

#include "frontend/AudioManager.h"
#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "turns/ScrollAndPinch.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <set>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

namespace battle {

using platform::Ref;
using platform::SceneObject;

namespace {
using S = GameStatus;
constexpr float kDroneHeight = 62.0f;      // m: drones hover above the flight height
constexpr int kCompletionScore = 350;      // score for every completed mission
constexpr int kCompletionMoney = 200;      // money for every completed mission
constexpr int kBonusScore = 500;           // extra score when the bonus condition holds
constexpr int kMission1BonusMoves = 3;     // at most this many finished moves
constexpr float kMission2BonusTime = 180;  // s: under this clock the search earns the bonus
constexpr float kMission7BonusTime = 180;  // s: the same for mission 7's search
constexpr int kMission4BonusBullets = 200; // at most this many turret bullets over the three waves
constexpr float kFarSideRightBorder = 800; // m: how far right the free camera pans beyond the gorge
} // namespace

// Stops the director's music player, gives it music[k] and plays it.
void playMusic(Scene1Manager& m, std::size_t k) {
    auto* player = m.object().getComponent<platform::AudioSource>();
    if (!player) {
        spdlog::warn("DIRECTOR: the director has no music player");
        return;
    }
    player->stop();
    if (k < m.music.size())
        player->clip = m.music[k];
    else
        spdlog::warn("DIRECTOR: there is no music[{}]", k);
    player->play();
}

void addPlayerPlane2(Scene1Manager& m) {
    if (m.playerPlane2 && std::find(m.PlayerCharecters.begin(), m.PlayerCharecters.end(), m.playerPlane2) ==
                              m.PlayerCharecters.end())
        m.PlayerCharecters.push_back(m.playerPlane2);
}

void setPlaneLight(const Ref<SceneObject>& plane, bool on) {
    if (platform::Transform* light = plane ? plane->transform().find("PointLight") : nullptr)
        light->object().setActive(on);
    else
        spdlog::warn("CONTENT: a player plane has no child PointLight");
}

void openFarSide(Scene1Manager& m) {
    platform::Scene& scene = m.object().scene();
    const Ref<SceneObject> pan = scene.find("ScrollAndPinch");
    if (auto* pinch = pan ? pan->getComponent<turns::ScrollAndPinch>() : nullptr)
        pinch->xRightBorder = kFarSideRightBorder;
    else
        spdlog::warn("CONTENT: no ScrollAndPinch object; the view cannot pan to the far side");
    game::setActive(scene.find("BarrierHalfScene"), false);
}

void farSideSetUp(Scene1Manager& m) {
    openFarSide(m);
    addPlayerPlane2(m);
    m.churchWasShootedCount = 0;
    m.domPomeshekaWasShootedCount = 0;
    breakBarrier(m, m.shlakBaum1, m.enemyHammer1);
    breakBarrier(m, m.shlakBaum2, m.enemyHammer1);
    game::setActive(m.M5enemyBoat, false);
    m.M3bothPlanesWasChoosed = false;
    m.M3firstChosenPlane.reset();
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
        animator->update(0.0f);
    }
}

// Copies of the drone templates at those points, upright.
void spawnDrones(Scene1Manager& m, std::initializer_list<DroneAt> drones) {
    for (const DroneAt& d : drones) {
        const Ref<SceneObject>& drone = m.*d.drone;
        if (!drone) {
            spdlog::warn("CONTENT: a drone template is missing");
            continue;
        }
        SceneObject& copy = m.object().scene().instantiate(*drone, glm::vec3(d.x, kDroneHeight, d.z),
                                                           glm::identity<glm::quat>());
        copy.setActive(true);
    }
}

// The intro camera shows the objective: the rank, then the mission's text in the game's language.
// Without a rank yet (a player's very first mission) the text does not open with the comma that
// follows the rank: it starts at its first word, capitalised (Latin or Cyrillic).
std::string objectiveText(const std::string& rank, std::string_view text) {
    if (!rank.empty() || !text.starts_with(", "))
        return rank + std::string(text);
    std::string s(text.substr(2));
    auto* b = reinterpret_cast<unsigned char*>(s.data());
    if (!s.empty() && b[0] >= 'a' && b[0] <= 'z')
        b[0] = static_cast<unsigned char>(b[0] - 'a' + 'A');
    else if (s.size() >= 2 && b[0] == 0xD0 && b[1] >= 0xB0 && b[1] <= 0xBF) // а..п
        b[1] = static_cast<unsigned char>(b[1] - 0x20);
    else if (s.size() >= 2 && b[0] == 0xD1 && b[1] >= 0x80 && b[1] <= 0x8F) { // р..я
        b[0] = 0xD0;
        b[1] = static_cast<unsigned char>(b[1] + 0x20);
    }
    return s;
}

void objectivePanel(Scene1Manager& m, const Ref<SceneObject>& panel, const Ref<platform::Text>& label,
                    std::string_view russian, std::string_view english) {
    game::makeLive(m.vCam_Intro_Mission);
    game::setText(label, objectiveText(m.inventoryPlayerRank, russian));
    if (m.gameLanguage == GameLanguage::ENG)
        game::setText(label, objectiveText(m.inventoryPlayerRank, english));
    game::setActive(panel, true);
}

void hideControls(Scene1Manager& m) {
    game::setActive(m.panelControl, false);
    game::setActive(m.buttonBombThrower, false);
    game::setActive(m.buttonBulletsShoot, false);
    game::setActive(m.buttonLightningShoot, false);
}

void destroyAllTagged(Scene1Manager& m, std::string_view tag) {
    for (const Ref<SceneObject>& o : m.object().scene().findAllWithTag(tag))
        if (o)
            m.object().scene().destroy(*o);
}

// A call that belongs to a part of the airport defence that may not be in the game yet: scheduled
// when the director has it, otherwise named once in the log.
void later(Scene1Manager& m, std::string_view operation, float delaySeconds) {
    if (m.typeInfo() && m.typeInfo()->operation(operation)) {
        m.invoke(operation, delaySeconds);
        return;
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.emplace(operation).second)
        spdlog::warn("DIRECTOR: the director has no '{}'; mission 4 goes on without it", operation);
}

// ---- completions -----------------------------------------------------------------------------------

bool onePlaneOnly(const Scene1Manager& m) {
    return !m.M3bothPlanesWasChoosed;
}

namespace {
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
         return frontend::AudioManager::M4BulletsUsedForBonus <= kMission4BonusBullets;
     },
     true, S::MISSION4_COMPLETED_Continue},
    {5, &Scene1Manager::panelMission5Completed, &Scene1Manager::ImageM5Reward, &Scene1Manager::TextM5Reward,
     &Scene1Manager::ImageM5ScoreReward, &Scene1Manager::TextM5ScoreReward, onePlaneOnly, false,
     S::MISSION5_COMPLETED_Continue},
    {6, &Scene1Manager::panelMission6Completed, &Scene1Manager::ImageM6Reward, &Scene1Manager::TextM6Reward,
     &Scene1Manager::ImageM6ScoreReward, &Scene1Manager::TextM6ScoreReward,
     [](const Scene1Manager& m) { return m.M6DoReward; }, false, S::MISSION6_COMPLETED_Continue},
    {7, &Scene1Manager::panelMission7Completed, &Scene1Manager::ImageM7Reward, &Scene1Manager::TextM7Reward,
     &Scene1Manager::ImageM7ScoreReward, &Scene1Manager::TextM7ScoreReward,
     [](const Scene1Manager& m) { return m.missionTimer < kMission7BonusTime; }, false,
     S::MISSION7_COMPLETED_Continue},
    {8, &Scene1Manager::panelMission8Completed, &Scene1Manager::ImageM8Reward, &Scene1Manager::TextM8Reward,
     &Scene1Manager::ImageM8ScoreReward, &Scene1Manager::TextM8ScoreReward, onePlaneOnly, false,
     S::MISSION8_COMPLETED_Continue},
    {9, &Scene1Manager::panelMission9Completed, &Scene1Manager::ImageM9Reward, &Scene1Manager::TextM9Reward,
     &Scene1Manager::ImageM9ScoreReward, &Scene1Manager::TextM9ScoreReward,
     [](const Scene1Manager& m) { return m.PlayerCharecters.size() == 2; }, false,
     S::MISSION9_COMPLETED_Continue},
    // Mission 10 shows every mark; its end goes to the credits instead of the next mission.
    {10, &Scene1Manager::panelMission10Completed, &Scene1Manager::ImageM10Reward,
     &Scene1Manager::TextM10Reward, &Scene1Manager::ImageM10ScoreReward, &Scene1Manager::TextM10ScoreReward,
     [](const Scene1Manager&) { return true; }, false, S::MISSION10_COMPLETED_Continue},
};
} // namespace

// Music 2, the bonus marks, the panel; the bonus is decided here, once.
void completionBegin(Scene1Manager& m, const Completion& c) {
    playMusic(m, kMusicCompleted);
    m.missionBonusEarned = c.bonus(m);
    game::setActive(m.*c.money, m.missionBonusEarned);
    game::setActive(m.*c.moneyText, m.missionBonusEarned);
    game::setActive(m.*c.score, m.missionBonusEarned);
    game::setActive(m.*c.scoreText, m.missionBonusEarned);
    game::setActive(m.*c.panel, true);
    m.gameStatus = c.continueState;
}

// The reward, the bonus flag, the next mission stored, then the reload through an advert.
void completionEnd(Scene1Manager& m, const Completion& c) {
    if (!payCompletion(m, c)) {
        m.gameStatus = S::MISSION_RELOADING;
        return;
    }
    if (!c.keepsPanel)
        game::setActive(m.*c.panel, false);
    m.gameStatus = S::MISSION_RELOADING;
    m.ShowRewardedAd();
}

bool payCompletion(Scene1Manager& m, const Completion& c) {
    if (m.missionRewardPaid)
        return false;
    m.missionRewardPaid = true;
    const int n = c.mission;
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
        m.inventoryCurrentMission = store->getInt(progression::kCurrentMission);
        m.inventoryUnlockedMissions = store->getInt(progression::kUnlockedMissions);
    } else {
        payReward();
        spdlog::error("DIRECTOR: mission {} completed with no settings store; the progress is not kept", n);
        m.inventoryCurrentMission = n + 1;
        m.inventoryUnlockedMissions = std::max(m.inventoryUnlockedMissions, n + 1);
    }
    return true;
}

const Completion& completionOf(int mission) {
    assert(mission >= 1 && mission <= static_cast<int>(std::size(kCompletions)));
    return kCompletions[static_cast<std::size_t>(mission - 1)];
}

// The orbit's focus: what the last hit showed, else the mission's own object.
Ref<SceneObject> focusOr(const Scene1Manager& m, const Ref<SceneObject>& fallback) {
    return m.m_focusedObject ? m.m_focusedObject : fallback;
}

void Scene1Manager::reflectMissions1to5(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("showM2B1Tip", &Scene1Manager::showM2B1Tip)
        .op("playMission4Wave1Intro", &Scene1Manager::playMission4Wave1Intro)
        .op("showPanelMission5Info2", &Scene1Manager::showPanelMission5Info2);
}

} // namespace battle
