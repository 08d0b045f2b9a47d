// The battle scene's start-up: what the director prepares once, before the first physics step, and
// the first two states, which pick the intro of the mission to play.

#include "battle/Scene1Manager.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "services/AdNetwork.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

constexpr const char* kYandex = "Yandex";
constexpr const char* kGoogle = "Google";
constexpr int kBannerWidth = 320, kBannerHeight = 50; // the Yandex banner, density-independent pixels

using ObjectRef = platform::Ref<platform::SceneObject>;

// A director reference with its scene key, which is its member name.
struct NamedRef {
    const ObjectRef* object;
    const char* name;
};
#define DIRECTOR_FIELD(member)                                                                               \
    NamedRef {                                                                                               \
        &(member), #member                                                                                   \
    }

// A missing reference is the scene's fault: it is skipped with one line, never a crash.
bool isSet(const NamedRef& field) {
    if (*field.object)
        return true;
    spdlog::warn("DIRECTOR: start-up: {} is not set", field.name);
    return false;
}

void setActiveIfSet(const NamedRef& field, bool active) {
    if (isSet(field))
        (*field.object)->setActive(active);
}

void deactivatePointLight(const NamedRef& plane) {
    if (!isSet(plane))
        return;
    if (platform::Transform* light = (*plane.object)->transform().find("PointLight"))
        light->object().setActive(false);
    else
        spdlog::warn("DIRECTOR: start-up: {} has no child PointLight", plane.name);
}

} // namespace

void Scene1Manager::start() {
    platform::Time& time = engine().time();
    time.targetFrameRate = 60;
    time.timeScale = 1.0f;
    time.sleepTimeout = -1; // never

    playerPlaneIsPaused = false;
    enemyPlaneIsPaused = false;
    missionComleted = false;

    translateLevel1AndSetLanguage();
    startFadeIn();
    applyMusicVolume();
    hideMissionObjects();

    enemyPlaneThrottleValue = 0.0f;
    // The night missions switch the planes' lights on again.
    deactivatePointLight(DIRECTOR_FIELD(playerPlane1));
    deactivatePointLight(DIRECTOR_FIELD(playerPlane2));

    loadInventory();
    M6DoReward = false;
    offerDailyGift();

    if (platform::SettingsStore* store = engine().store()) {
        store->setString(progression::kLastDatePlayed, progression::dateText(engine().device().now()));
        store->save();
    }

    hammer1Status = HAMMER1Status::IDLE;
    tank1Status = TANK1Status::IDLE;
    tank2Status = TANK2Status::IDLE;
    gameStatus = GameStatus::SCENE_STARTED;

    requestAdverts();
}

void Scene1Manager::translateLevel1AndSetLanguage() {
    gameLanguage = progression::isRussianOrBelarusian(engine().device().systemLanguage()) ? GameLanguage::RUS
                                                                                          : GameLanguage::ENG;
}

void Scene1Manager::startFadeIn() {
    if (!isSet(DIRECTOR_FIELD(panelDarkOut)))
        return;
    // Rebound and updated by zero, the fade starts from its first frame; its last frame's event
    // (ClosePanelDarkOut.closePanel) hides the panel again.
    if (auto* animator = panelDarkOut->getComponent<platform::Animator>()) {
        animator->rebind();
        animator->update(0.0f);
    }
    panelDarkOut->setActive(true);
}

void Scene1Manager::applyMusicVolume() {
    platform::SettingsStore* store = engine().store();
    const int volume = store ? store->getInt(progression::kMusicVolume) : 0;
    // The same mixer and parameter the main menu's music slider sets; stored in decibels.
    if (platform::AudioMixer* mixer = engine().audio().mixer("Music"))
        mixer->setFloat(platform::AudioMixer::kVolume, static_cast<float>(volume));
}

void Scene1Manager::hideMissionObjects() {
    // Every mission's own objects start hidden; its intro shows what it needs.
    const NamedRef hidden[] = {
        DIRECTOR_FIELD(enemyHammer1),
        DIRECTOR_FIELD(m2barrelsCollection),
        DIRECTOR_FIELD(enemyTank1),
        DIRECTOR_FIELD(enemyTank2),
        DIRECTOR_FIELD(panelMissionFailed),
        DIRECTOR_FIELD(panelInfoBottom),
        DIRECTOR_FIELD(panelControl),
        DIRECTOR_FIELD(panelMission1Info),
        DIRECTOR_FIELD(panelMission3Info),
        DIRECTOR_FIELD(panelGiftMoney100),
        DIRECTOR_FIELD(M4TurretAim),
        DIRECTOR_FIELD(panelM4AirportTurretControl),
        DIRECTOR_FIELD(panelM4AirportMissleControl),
        DIRECTOR_FIELD(M4MissileAim),
    };
    for (const NamedRef& field : hidden)
        setActiveIfSet(field, false);
    setActiveIfSet(DIRECTOR_FIELD(clouds), true);
    const NamedRef hiddenUnits[] = {
        DIRECTOR_FIELD(M4Hammer1),
        DIRECTOR_FIELD(M4Hammer2),
        DIRECTOR_FIELD(M4Tank1),
        DIRECTOR_FIELD(M4Tank2),
        DIRECTOR_FIELD(M4Tank3),
        DIRECTOR_FIELD(M4Tank4),
        DIRECTOR_FIELD(M4enemyHelicopter1),
        DIRECTOR_FIELD(M4enemyHelicopter2),
        DIRECTOR_FIELD(M4enemyHelicopter3),
        DIRECTOR_FIELD(M4enemyHelicopter4),
        DIRECTOR_FIELD(Mission4WaveTanks),
        DIRECTOR_FIELD(Mission4WaveHelicopters),
        DIRECTOR_FIELD(M5enemyPlane1),
        DIRECTOR_FIELD(M5enemyPlane2),
        DIRECTOR_FIELD(M5enemyPlane3),
        DIRECTOR_FIELD(M5barrel),
        DIRECTOR_FIELD(M6EnemyVechiclesCollection),
    };
    for (const NamedRef& field : hiddenUnits)
        setActiveIfSet(field, false);
}

void Scene1Manager::loadInventory() {
    platform::SettingsStore* store = engine().store();
    if (!store)
        spdlog::error("DIRECTOR: start-up: no settings store; the inventory starts empty");
    const auto readInt = [store](std::string_view key) { return store ? store->getInt(key) : 0; };
    const auto show = [](const platform::Ref<platform::Text>& label, int count) {
        label->text = std::to_string(count);
    };
    inventoryCurrentMission = readInt(progression::kCurrentMission);
    inventoryPlayerScore = readInt(progression::kPlayerScore);
    show(playerScoreText, inventoryPlayerScore);
    inventoryPlayerMoney = readInt(progression::kPlayerMoney);
    show(playerMoneyText, inventoryPlayerMoney);
    inventoryPlayerBullets = readInt(progression::kPlayerBullets);
    show(playerBulletsCountText, inventoryPlayerBullets);
    inventoryPlayerCommonBombs = readInt(progression::kPlayerCommonBombs);
    show(playerCommonBombsCountText, inventoryPlayerCommonBombs);
    inventoryPlayerRank = store ? store->getString(progression::kPlayerRank) : std::string();
    inventoryUnlockedMissions = readInt(progression::kUnlockedMissions);
    inventoryPlayerTesla = readInt(progression::kPlayerTesla);
    show(playerTeslaCountText, inventoryPlayerTesla);
    inventoryPlayerTeplo = readInt(progression::kPlayerTeplo);
    show(playerTeploCountText, inventoryPlayerTeplo);
}

void Scene1Manager::offerDailyGift() {
    // The gift comes on the first battle of the day after a day of play: a second start on the same
    // day finds today's date, a longer gap finds an older one.
    platform::SettingsStore* store = engine().store();
    const platform::LocalDateTime today = engine().device().now();
    std::string last = store ? store->getString(progression::kLastDatePlayed) : std::string();
    if (last.empty())
        last = progression::dateText(today);
    const std::optional<platform::LocalDateTime> lastPlayed = progression::parseDateText(last);
    if (!lastPlayed) {
        spdlog::debug("String '{}' was not recognized as a valid date.", last);
        return;
    }
    if (lastPlayed->daysSinceEpoch() == today.daysSinceEpoch() - 1) {
        pauseGame();
        setActiveIfSet(DIRECTOR_FIELD(panelGiftMoney100), true);
    }
}

void Scene1Manager::requestAdverts() {
    // The network follows the text language; the banner comes from Yandex in both.
    if (gameLanguage == GameLanguage::ENG) {
        const platform::Ref<Scene1Manager> self(this);
        services::adNetwork(kGoogle).initialize([self](const std::string& status) {
            Scene1Manager* director = self.get();
            if (!director)
                return; // the scene went before the network was ready
            spdlog::debug("GOOGLE_ADS initialized successfuly: {}", status);
            director->RequestRewardedAdGoogle();
            director->RequestInterstitialGoogle();
        });
    } else {
        RequestRewardedAdYandex();
        RequestInterstitialYandex();
    }
    RequestBannerYandex();
}

void Scene1Manager::RequestRewardedAdYandex() {
    services::adNetwork(kYandex).requestRewarded(adUnitIdRewardedYandex, services::AdRequest{});
    spdlog::debug("YANDEX: Rewarded Ad is requested");
}

void Scene1Manager::RequestInterstitialYandex() {
    services::adNetwork(kYandex).requestInterstitial(adUnitIdInterstitialYandex, services::AdRequest{});
}

void Scene1Manager::RequestBannerYandex() {
    // A flexible 320x50 banner at the bottom-left of the screen.
    services::BannerLayout layout;
    layout.width = kBannerWidth;
    layout.height = kBannerHeight;
    layout.flexible = true;
    layout.position = services::BannerPosition::BottomLeft;
    services::adNetwork(kYandex).requestBanner(adUnitIdBannerYandex, layout, services::AdRequest{});
}

void Scene1Manager::RequestRewardedAdGoogle() {
    services::adNetwork(kGoogle).requestRewarded(adUnitIdRewardedGoogle,
                                                 services::AdRequest{{adKeywordRewardedGoogle}});
}

void Scene1Manager::RequestInterstitialGoogle() {
    spdlog::debug("Loading the interstitial ad.");
    services::adNetwork(kGoogle).requestInterstitial(adUnitIdInterstitialGoogle,
                                                     services::AdRequest{{adKeywordInterstitialGoogle}});
}

// ---- the first two states ------------------------------------------------------------------------------

void Scene1Manager::onSceneStarted() {
    // A stored mission of 0 means the game was never started: play mission 1.
    if (inventoryCurrentMission == 0) {
        inventoryCurrentMission = 1;
        if (platform::SettingsStore* store = engine().store()) {
            store->setInt(progression::kCurrentMission, 1);
            store->save();
        }
    }
    gameStatus = GameStatus::START_Begin;
}

void Scene1Manager::onStartBegin() {
    static constexpr GameStatus kIntroOfMission[] = {
        GameStatus::INTRO_MISSION1_Begin,
        GameStatus::INTRO_MISSION2_Begin,
        GameStatus::INTRO_MISSION3_Begin,
        GameStatus::INTRO_MISSION4_WAVE1_Begin,
        GameStatus::INTRO_MISSION5_ANIMATION1_Begin,
        GameStatus::INTRO_MISSION6_Begin,
        GameStatus::INTRO_MISSION7_Begin,
        GameStatus::INTRO_MISSION8_Begin,
        GameStatus::INTRO_MISSION9_Begin,
        GameStatus::INTRO_MISSION10_Begin,
    };
    // Any other mission number waits here, with no intro.
    if (inventoryCurrentMission >= 1 && inventoryCurrentMission <= progression::kMissionCount)
        gameStatus = kIntroOfMission[inventoryCurrentMission - 1];
}

} // namespace battle
