// How a mission ends: the universal failure (states 207 to 209), the reload that starts the next
// attempt, the shop's states on the director's side, the bonus-condition panel, and the adverts of
// both networks with everything their events do to the battle (resume, reward, reload).

#include "battle/MissionEnd.h"
#include "battle/Scene1Manager.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "progression/EarnedMoney.h"
#include "progression/ShopManager.h"
#include "services/AdNetwork.h"
#include "services/AdSimulator.h"
#include "services/ShareSheet.h"

#include <array>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace battle {

namespace {

using ObjectRef = platform::Ref<platform::SceneObject>;

constexpr const char* kRestartOperation = "resatartMissionWithDelay";
constexpr const char* kFreeCameraOperation = "switchToVcam_Free_Camera";
constexpr std::size_t kFailureMusic = 3; // music[3]: mission failed

struct BonusText {
    const char* russian;
    const char* english;
};
// The bonus condition of missions 1 to 10.
constexpr std::array<BonusText, 10> kBonusTexts{{
    {"Пройдите миссию за 4 хода", "Complete the mission in 4 turns"},
    {"Пройдите миссию менее, чем за 3 минуты", "Complete the mission in less than 3 minutes"},
    {"Уничтожьте оба танка одним самолетом", "Destroy 2 tanks with one airplane"},
    {"Потратьте не более 200 патронов за всю миссию", "Use no more than 200 bullets in the entire mission"},
    {"Уничтожьте всех врагов одним самолетом", "Destroy all enemies with one plane"},
    {"Уничтожьте сначала все вражеские самолеты, затем танки", "Destroy all enemy planes first, then tanks"},
    {"Пройдите миссию менее, чем за 3 минуты", "Complete the mission in less than 3 minutes"},
    {"Пройдите миссию одним Вашим самолетом", "Complete the mission with one plane"},
    {"Сохраните оба Ваши самолета живыми", "Keep both of your planes alive"},
    {"Пройдите миссию и останьтесь в живых", "Complete the level and stay alive"},
}};

// ---- states -----------------------------------------------------------------------------------------

void missionFailedBegin(Scene1Manager& m) {
    // A repeated 207 keeps the failure music going.
    if (auto* player = m.object().getComponent<platform::AudioSource>()) {
        if (m.music.size() > kFailureMusic && player->clip != m.music[kFailureMusic]) {
            player->stop();
            player->clip = m.music[kFailureMusic];
            player->play();
        }
    }
    game::setActive(m.panelControl, false);
    game::setActive(m.buttonLightningShoot, false);
    game::setActive(m.buttonBulletsShoot, false);
    game::setActive(m.buttonBombThrower, false);
    game::setActive(m.panelInfoBottom, false);
    game::setActive(m.panelNoAmmo, false);
    game::setActive(m.panelShop, false);
    game::setActive(m.panelMissionFailed, true);
    m.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Continue;
}

void missionFailedContinue(Scene1Manager& m) {
    m.orbitCamera(m.m_focusedObject);
    // Nothing turns the controls back on while the failure panel shows.
    game::setActive(m.panelInfoBottom, false);
    game::setActive(m.panelControl, false);
}

void missionFailedEnd(Scene1Manager& m) {
    m.gameStatus = GameStatus::MISSION_RELOADING;
    m.ShowRewardedAd();
}

void goToShopBegin(Scene1Manager& m) {
    m.gameStatus = GameStatus::GO_TO_SHOP_Continue;
    m.pauseGame();
}

// The director of the running scene, for advert events.
void routeAdvertEvent(platform::Engine& engine, const std::string& network, const services::AdEvent& e) {
    if (platform::Ref<Scene1Manager> m = Scene1Manager::find(engine.scene()))
        m->onAdvertEvent(network, e);
    else
        spdlog::debug("ADS: {} {} event '{}' with no battle running", network, services::adKindName(e.kind),
                      services::adEventTypeName(e.type));
}

} // namespace

void registerMissionEndHandlers(DispatchTable& table) {
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_Begin, missionFailedBegin);
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_Continue, missionFailedContinue);
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_End, missionFailedEnd);
    table.add(GameStatus::GO_TO_SHOP_Begin, goToShopBegin);
}

void registerMissionEndServices() {
    auto& registry = platform::Registry::instance();
    registry.add<progression::ShopManager>();
    registry.add<services::AdSimulatorClock>();
    services::setAdEventRouter(routeAdvertEvent);
}

void Scene1Manager::reflectMissionEnd(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("goToShop", &Scene1Manager::goToShop);
    t.op("onShopExit", &Scene1Manager::onShopExit);
    t.op("stopAllSounds", &Scene1Manager::stopAllSounds);
    t.op(kRestartOperation, &Scene1Manager::resatartMissionWithDelay);
    t.op("showPanelBonusMission", &Scene1Manager::showPanelBonusMission);
    t.op("ShowRewardedAd", &Scene1Manager::ShowRewardedAd);
    t.op("ShowInterstitial", &Scene1Manager::ShowInterstitial);
    t.op("testShowInterstitial", &Scene1Manager::testShowInterstitial);
    t.op("giveMoneyForReawardedAd", &Scene1Manager::giveMoneyForReawardedAd);
    t.op("giveMoneyForSharedLink", &Scene1Manager::giveMoneyForSharedLink);
    t.op("shareLinkToGameWithFriends", &Scene1Manager::shareLinkToGameWithFriends);
    t.op("RequestRewardedAdYandex", &Scene1Manager::RequestRewardedAdYandex);
    t.op("RequestInterstitialYandex", &Scene1Manager::RequestInterstitialYandex);
    t.op("RequestBannerYandex", &Scene1Manager::RequestBannerYandex);
    t.op("RequestRewardedAdGoogle", &Scene1Manager::RequestRewardedAdGoogle);
    t.op("RequestInterstitialGoogle", &Scene1Manager::RequestInterstitialGoogle);
}

// ---- reload -----------------------------------------------------------------------------------------

void Scene1Manager::resatartMissionWithDelay() {
    engine().loadScene(engine().activeSceneName());
}

// ---- shop -------------------------------------------------------------------------------------------

void Scene1Manager::stopAllSounds() {
    if (platform::Ref<game::SoundRegistry> registry = game::SoundRegistry::live())
        registry->stopAll();
    else
        spdlog::warn("DIRECTOR: stopAllSounds: there is no sound registry");
}

void Scene1Manager::holdFlowUnderShop() {
    if (shopOpen_ && gameStatus != GameStatus::GO_TO_SHOP_Begin &&
        gameStatus != GameStatus::GO_TO_SHOP_Continue) {
        gameStatus_Before_Shop = gameStatus;
        gameStatus = GameStatus::GO_TO_SHOP_Continue;
    }
}

void Scene1Manager::goToShop() {
    // A second press while the shop is open must not make the shop its own way back.
    if (!shopOpen_)
        gameStatus_Before_Shop = gameStatus;
    shopOpen_ = true;
    stopAllSounds();
    game::setActive(panelM2BarrelsCount, false);
    game::setActive(panelInfoBottom, false);
    game::setActive(panelShop, true);
    ShowInterstitial();
    gameStatus = GameStatus::GO_TO_SHOP_Begin;
    pauseGame();
}

void Scene1Manager::onShopExit() {
    holdFlowUnderShop(); // a write since the last step is newer than the state remembered
    shopOpen_ = false;
    unpauseGame();
    game::setText(playerMoneyText, std::to_string(inventoryPlayerMoney));
    game::setText(playerBulletsCountText, std::to_string(inventoryPlayerBullets));
    game::setText(playerCommonBombsCountText, std::to_string(inventoryPlayerCommonBombs));
    game::setText(playerTeslaCountText, std::to_string(inventoryPlayerTesla));
    game::setText(playerTeploCountText, std::to_string(inventoryPlayerTeplo));
    if (inventoryPlayerTesla > 0)
        game::setActive(buttonLightningShoot, true);
    game::setText(text1M4TeslaCount, std::to_string(inventoryPlayerTesla));
    game::setText(text2M4TeslaCount, std::to_string(inventoryPlayerTesla));
    gameStatus = gameStatus_Before_Shop;
    if (inventoryCurrentMission == 2 || inventoryCurrentMission == 7)
        game::setActive(panelM2BarrelsCount, true);
}

// ---- bonus panel ------------------------------------------------------------------------------------

void Scene1Manager::showPanelBonusMission() {
    const int n = inventoryCurrentMission;
    if (n >= 1 && n <= static_cast<int>(kBonusTexts.size())) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (PanelBonusMissionImageReward && i < m_Sprites.size())
            PanelBonusMissionImageReward->picture = m_Sprites[i];
        else
            spdlog::warn("DIRECTOR: showPanelBonusMission: no picture for mission {}", n);
        game::setText(PanelBonusMissionText, kBonusTexts[i].russian);
        if (gameLanguage == GameLanguage::ENG)
            game::setText(PanelBonusMissionText, kBonusTexts[i].english);
    }
    game::setActive(PanelBonusMission, true);
}

// ---- showing adverts --------------------------------------------------------------------------------

void Scene1Manager::ShowRewardedAd() {
    bool shown = false;
    if (gameLanguage == GameLanguage::ENG) {
        services::AdNetwork& google = services::adNetwork(services::kGoogle);
        if (google.exists(services::AdKind::Rewarded) && google.isLoaded(services::AdKind::Rewarded))
            shown = google.show(services::AdKind::Rewarded);
        else if (google.exists(services::AdKind::Rewarded))
            spdlog::debug("Google Rewarded Ad is not ready yet");
    } else {
        services::AdNetwork& yandex = services::adNetwork(services::kYandex);
        if (yandex.exists(services::AdKind::Rewarded) && yandex.isLoaded(services::AdKind::Rewarded)) {
            spdlog::debug("YANDEX: show rewardedAdYandex GO");
            shown = yandex.show(services::AdKind::Rewarded);
        } else if (yandex.exists(services::AdKind::Rewarded))
            spdlog::debug("YANDEX: Yandex Rewarded Ad is not loaded");
        else
            spdlog::debug("YANDEX: When ShowRewardedAd() rewardedAdYandex is empty");
    }
    if (shown)
        return;
    game::setActive(panelNoInternet, true);
    // A missing advert never blocks the next mission.
    if (gameStatus == GameStatus::MISSION_RELOADING)
        invoke(kRestartOperation, kRestartDelay);
}

void Scene1Manager::ShowInterstitial() {
    if (gameLanguage == GameLanguage::ENG) {
        services::AdNetwork& google = services::adNetwork(services::kGoogle);
        if (!google.exists(services::AdKind::Interstitial))
            game::setActive(panelNoInternet, true);
        else if (google.isLoaded(services::AdKind::Interstitial))
            google.show(services::AdKind::Interstitial);
        else
            spdlog::debug("interstitialGoogle is not ready yet");
        return;
    }
    services::AdNetwork& yandex = services::adNetwork(services::kYandex);
    if (!yandex.exists(services::AdKind::Interstitial))
        game::setActive(panelNoInternet, true);
    else if (yandex.isLoaded(services::AdKind::Interstitial))
        yandex.show(services::AdKind::Interstitial);
    else
        spdlog::debug("Interstitial is not ready yet");
}

void Scene1Manager::testShowInterstitial() {
    services::AdNetwork& yandex = services::adNetwork(services::kYandex);
    // Only a loaded advert can go on screen; the network refuses the others quietly.
    if (yandex.exists(services::AdKind::Interstitial) && !yandex.show(services::AdKind::Interstitial))
        spdlog::debug("YANDEX: testShowInterstitial: the interstitial is not loaded");
}

// ---- money from adverts and sharing -----------------------------------------------------------------

void Scene1Manager::giveMoneyForReawardedAd() {
    // The panel was opened by a share: its promise holds in every state, the barrel searches too.
    if (shareRewardWaiting) {
        giveMoneyForSharedLink();
        return;
    }
    const bool m7Search = gameStatus == GameStatus::MISSION7_SEARCHING_BARRELS_Continue;
    const bool m2Search = gameStatus == GameStatus::MISSION2_SEARCHING_BARRELS_Continue;
    const auto renewYandexRewarded = [this] {
        if (gameLanguage != GameLanguage::RUS)
            return;
        services::adNetwork(services::kYandex).destroy(services::AdKind::Rewarded);
        spdlog::debug("YANDEX AD: rewardedAd.Destroy()");
        RequestRewardedAdYandex();
    };
    if (m7Search || m2Search) {
        // The hint: the camera shows the first barrel still to find, then the free camera is back.
        const auto& barrels = m7Search ? M7barrels : M2barrels;
        ObjectRef first;
        for (const ObjectRef& b : barrels)
            if (b) {
                first = b;
                break;
            }
        if (vCamM2B1 && first) {
            vCamM2B1->follow = first;
            vCamM2B1->lookAt = first;
            vCamM2B1->moveToTopOfPrioritySubqueue();
        } else
            spdlog::warn("DIRECTOR: giveMoneyForReawardedAd: {} for the barrel hint",
                         vCamM2B1 ? "no barrel left" : "vCamM2B1 is not set");
        invoke(kFreeCameraOperation, progression::kBarrelHintSeconds);
        renewYandexRewarded();
        if (gameStatus != GameStatus::GO_TO_SHOP_Continue)
            unpauseGame();
        return;
    }
    addPlayerMoney(progression::kRewardedAdMoney);
    renewYandexRewarded();
    if (gameStatus == GameStatus::GO_TO_SHOP_Continue)
        return; // the shop keeps the battle paused
    unpauseGame();
    if (gameStatus == GameStatus::MISSION_RELOADING)
        invoke(kRestartOperation, progression::kRestartAfterReward);
}

void Scene1Manager::giveMoneyForSharedLink() {
    if (!shareRewardWaiting)
        return; // nothing shared to pay for, or paid already
    shareRewardWaiting = false;
    // A share neither pauses the battle nor uses an advert: only the money changes.
    addPlayerMoney(progression::kSharedLinkMoney);
    // At a mission end the reward panel holds the reload back (an advert closed meanwhile waits
    // for it): its button leads on to the next mission, as after an advert's reward.
    if (gameStatus == GameStatus::MISSION_RELOADING && !isInvoking(kRestartOperation))
        invoke(kRestartOperation, progression::kRestartAfterReward);
}

void Scene1Manager::shareLinkToGameWithFriends() {
    const progression::ShareTexts texts = progression::shareTexts(gameLanguage);
    services::ShareRequest request{std::string(texts.subject), std::string(texts.text),
                                   services::buildConfig().storePageUrl};
    const platform::Ref<Scene1Manager> self(this);
    services::shareSheet().share(request, [self](services::ShareResult result, const std::string& target) {
        if (Scene1Manager* m = self.get())
            m->OnUserShareLinkToGameCallback(static_cast<int>(result), target);
        else
            spdlog::debug("User Share link to Game result after the battle scene went: {}",
                          services::shareResultName(result));
    });
}

void Scene1Manager::OnUserShareLinkToGameCallback(int result, const std::string& shareTarget) {
    const auto outcome = static_cast<services::ShareResult>(result);
    const std::string name(services::shareResultName(outcome));
    spdlog::debug("User Share link to Game result: {}, selected app: {}", name, shareTarget);
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "shared")
        return;
    // Once per visit, whichever control opened the sheet (the battle's share button, the shop's).
    if (linkSharedThisVisit) {
        spdlog::debug("DIRECTOR: the game was shared already during this visit: no second reward");
        return;
    }
    linkSharedThisVisit = true;
    shareRewardWaiting = true;
    game::setActive(button_ShareLinkToGame, false);
    game::setText(textShareLinkOrViewAd, std::string(progression::onlyAdvertQuestion(gameLanguage)));
    game::setActive(panelShowRewardedMoney, true);
}

// ---- advert events ----------------------------------------------------------------------------------

void Scene1Manager::onAdvertEvent(const std::string& network, const services::AdEvent& e) {
    using services::AdEventType;
    using services::AdKind;
    const auto resume = [this] {
        if (gameStatus != GameStatus::GO_TO_SHOP_Continue)
            unpauseGame();
    };
    const auto rewardStep = [this] {
        if (gameStatus == GameStatus::GO_TO_SHOP_Continue) {
            game::setActive(panelShowRewardedMoney, true);
            return;
        }
        unpauseGame();
        if (gameStatus == GameStatus::MISSION2_SEARCHING_BARRELS_Continue ||
            gameStatus == GameStatus::MISSION7_SEARCHING_BARRELS_Continue) {
            giveMoneyForReawardedAd();
            return;
        }
        game::setActive(panelShowRewardedMoney, true);
    };
    const auto closingStep = [this] {
        if (gameStatus == GameStatus::GO_TO_SHOP_Continue)
            return;
        unpauseGame();
        // Closed before the reward: nothing to collect, the next mission starts now.
        if (gameStatus == GameStatus::MISSION_RELOADING && !game::isActive(panelShowRewardedMoney))
            resatartMissionWithDelay();
    };
    // A rewarded advert that cannot be shown at a mission end must not leave the battle stuck in
    // MISSION_RELOADING: it goes on as if there were no advert.
    const auto showFailed = [this] {
        if (gameStatus != GameStatus::MISSION_RELOADING)
            return;
        game::setActive(panelNoInternet, true);
        invoke(kRestartOperation, kRestartDelay);
    };

    if (network == services::kYandex && e.kind == AdKind::Rewarded) {
        switch (e.type) {
        case AdEventType::FailedToLoad:
            spdlog::debug("YANDEX AD: Rewarded Ad failed to Load. Error: {}", e.message);
            break;
        case AdEventType::Loaded:
            spdlog::debug("YANDEX AD: OnRewardedAdLoaded invoked succesfuly. EventArgs: {}", e.message);
            break;
        case AdEventType::Shown:
            spdlog::debug("YANDEX AD: RewardedAd_OnRewardedAdShown invoked, EventArgs: {}", e.message);
            break;
        case AdEventType::FailedToShow:
            spdlog::debug("YANDEX AD: RewardedAd_OnRewardedAdFailedToShow invoked. Error: {}", e.message);
            showFailed();
            break;
        case AdEventType::Impression:
            spdlog::debug("YANDEX AD: Reawarded OnImpression invoked");
            resume();
            break;
        case AdEventType::ReturnedToApplication:
            spdlog::debug("YANDEX AD: OnReturnedToApplication invoked");
            resume();
            break;
        case AdEventType::LeftApplication:
            spdlog::debug("YANDEX AD: RewardedAdYandex_OnLeftApplication invoked, EventArgs: {}", e.message);
            break;
        case AdEventType::Rewarded:
            spdlog::debug("YANDEX AD: OnRewarded invoked");
            services::adNetwork(services::kYandex).destroy(AdKind::Rewarded);
            spdlog::debug("YANDEX AD: rewardedAd.Destroy()");
            RequestRewardedAdYandex();
            rewardStep();
            break;
        case AdEventType::Dismissed:
            spdlog::debug("YANDEX AD: OnRewardedDismissed invoked");
            closingStep();
            break;
        default:
            break;
        }
        return;
    }
    if (network == services::kYandex && e.kind == AdKind::Interstitial) {
        switch (e.type) {
        case AdEventType::FailedToLoad:
            spdlog::debug("YANDEX AD: OnInterstitialFailedToLoad failed to load. Error: {}", e.message);
            break;
        case AdEventType::Loaded:
            spdlog::debug("YANDEX AD: OnInterstitialLoaded success invoked");
            break;
        case AdEventType::Shown:
            spdlog::debug("YANDEX AD: OnInterstitialShown invoked");
            break;
        case AdEventType::FailedToShow:
            spdlog::debug("YANDEX AD: OnInterstitialFailedToShow failed to show. Error: {}", e.message);
            break;
        case AdEventType::ReturnedToApplication:
            spdlog::debug("YANDEX AD: OnReturnedToApplication invoked");
            resume();
            break;
        case AdEventType::Dismissed:
            spdlog::debug("YANDEX AD: OnInterstitialDismissed invoked");
            services::adNetwork(services::kYandex).destroy(AdKind::Interstitial);
            RequestInterstitialYandex();
            resume();
            break;
        default:
            break;
        }
        return;
    }
    if (network == services::kGoogle && e.kind == AdKind::Rewarded) {
        switch (e.type) {
        case AdEventType::FailedToLoad:
            spdlog::error("Rewarded ad failed to load an ad with error : {}", e.message);
            break;
        case AdEventType::Loaded:
            spdlog::debug("Rewarded ad loaded with response : {}", e.message);
            break;
        case AdEventType::Rewarded:
            spdlog::debug("Rewarded ad rewarded the user. Type: {}, amount: {}.", e.rewardType, e.amount);
            RequestRewardedAdGoogle();
            rewardStep();
            break;
        case AdEventType::Paid:
            spdlog::debug("Rewarded ad paid {} {}.", static_cast<long long>(e.amount), e.currency);
            break;
        case AdEventType::Impression:
            spdlog::debug("Rewarded ad recorded an impression.");
            break;
        case AdEventType::Clicked:
            spdlog::debug("Rewarded ad was clicked.");
            break;
        case AdEventType::Shown:
            spdlog::debug("Rewarded ad full screen content opened.");
            break;
        case AdEventType::Dismissed:
            spdlog::debug("Rewarded ad full screen content closed.");
            closingStep();
            break;
        case AdEventType::FailedToShow:
            spdlog::error("Rewarded ad failed to open full screen content with error : {}", e.message);
            showFailed();
            break;
        default:
            break;
        }
        return;
    }
    if (network == services::kGoogle && e.kind == AdKind::Interstitial) {
        switch (e.type) {
        case AdEventType::FailedToLoad:
            spdlog::error("interstitial ad failed to load an ad with error : {}", e.message);
            break;
        case AdEventType::Loaded:
            spdlog::debug("Interstitial ad loaded with response : {}", e.message);
            break;
        case AdEventType::Paid:
            spdlog::debug("Interstitial ad paid {} {}.", static_cast<long long>(e.amount), e.currency);
            break;
        case AdEventType::Impression:
            spdlog::debug("Interstitial ad recorded an impression.");
            break;
        case AdEventType::Clicked:
            spdlog::debug("Interstitial ad was clicked.");
            break;
        case AdEventType::Shown:
            spdlog::debug("Interstitial ad full screen content opened.");
            break;
        case AdEventType::Dismissed:
            spdlog::debug("Interstitial ad full screen content closed.");
            RequestInterstitialGoogle();
            resume();
            break;
        case AdEventType::FailedToShow:
            spdlog::error("Interstitial ad failed to open full screen content with error : {}", e.message);
            break;
        default:
            break;
        }
    }
}

} // namespace battle
