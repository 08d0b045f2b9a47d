// The adverts of both networks on the battle's side: showing them, the reward, and everything
// their events do to the battle (resume, reward, reload), one row per event.

#include "battle/MissionEnd.h"
#include "battle/Scene1Manager.h"

#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "progression/EarnedMoney.h"
#include "services/AdNetwork.h"

#include <array>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <string_view>

namespace battle {

namespace {

using ObjectRef = platform::Ref<platform::SceneObject>;
using services::AdEventType;
using services::AdKind;

// What an event does to the battle after its log line.
enum class AdAction {
    None,
    Resume,             // the battle goes on, unless the shop holds it
    ShowFailed,         // a rewarded advert that cannot be shown at a mission end: reload anyway
    Closed,             // a rewarded advert closed: unpause, and reload when nothing is to collect
    RenewYandexReward,  // Yandex's reward: the advert is destroyed, the next requested, the reward
    RenewYandexClosing, // Yandex's interstitial closed: destroyed, the next requested, resume
    RenewGoogleReward,  // Google's reward: the next requested, the reward
    RenewGoogleClosing, // Google's interstitial closed: the next requested, resume
};

struct AdEventRow {
    std::string_view network;
    AdKind kind;
    AdEventType event;
    bool error;            // logged as an error, else at debug level
    std::string_view line; // fields: {message}, {type}, {amount}, {paid} (whole units), {currency}
    AdAction action;
};

using T = AdEventType;
using A = AdAction;
constexpr AdKind kRew = AdKind::Rewarded;
constexpr AdKind kInt = AdKind::Interstitial;
constexpr std::string_view kY = services::kYandex;
constexpr std::string_view kG = services::kGoogle;
// An event of no row is ignored.
constexpr std::array<AdEventRow, 34> kAdEvents{{
    {kY, kRew, T::FailedToLoad, false, "YANDEX AD: Rewarded Ad failed to Load. Error: {message}", A::None},
    {kY, kRew, T::Loaded, false, "YANDEX AD: OnRewardedAdLoaded invoked succesfuly. EventArgs: {message}",
     A::None},
    {kY, kRew, T::Shown, false, "YANDEX AD: RewardedAd_OnRewardedAdShown invoked, EventArgs: {message}",
     A::None},
    {kY, kRew, T::FailedToShow, false,
     "YANDEX AD: RewardedAd_OnRewardedAdFailedToShow invoked. Error: {message}", A::ShowFailed},
    {kY, kRew, T::Impression, false, "YANDEX AD: Reawarded OnImpression invoked", A::Resume},
    {kY, kRew, T::ReturnedToApplication, false, "YANDEX AD: OnReturnedToApplication invoked", A::Resume},
    {kY, kRew, T::LeftApplication, false,
     "YANDEX AD: RewardedAdYandex_OnLeftApplication invoked, EventArgs: {message}", A::None},
    {kY, kRew, T::Rewarded, false, "YANDEX AD: OnRewarded invoked", A::RenewYandexReward},
    {kY, kRew, T::Dismissed, false, "YANDEX AD: OnRewardedDismissed invoked", A::Closed},

    {kY, kInt, T::FailedToLoad, false,
     "YANDEX AD: OnInterstitialFailedToLoad failed to load. Error: {message}", A::None},
    {kY, kInt, T::Loaded, false, "YANDEX AD: OnInterstitialLoaded success invoked", A::None},
    {kY, kInt, T::Shown, false, "YANDEX AD: OnInterstitialShown invoked", A::None},
    {kY, kInt, T::FailedToShow, false,
     "YANDEX AD: OnInterstitialFailedToShow failed to show. Error: {message}", A::None},
    {kY, kInt, T::ReturnedToApplication, false, "YANDEX AD: OnReturnedToApplication invoked", A::Resume},
    {kY, kInt, T::Dismissed, false, "YANDEX AD: OnInterstitialDismissed invoked", A::RenewYandexClosing},

    {kG, kRew, T::FailedToLoad, true, "Rewarded ad failed to load an ad with error : {message}", A::None},
    {kG, kRew, T::Loaded, false, "Rewarded ad loaded with response : {message}", A::None},
    {kG, kRew, T::Rewarded, false, "Rewarded ad rewarded the user. Type: {type}, amount: {amount}.",
     A::RenewGoogleReward},
    {kG, kRew, T::Paid, false, "Rewarded ad paid {paid} {currency}.", A::None},
    {kG, kRew, T::Impression, false, "Rewarded ad recorded an impression.", A::None},
    {kG, kRew, T::Clicked, false, "Rewarded ad was clicked.", A::None},
    {kG, kRew, T::Shown, false, "Rewarded ad full screen content opened.", A::None},
    {kG, kRew, T::Dismissed, false, "Rewarded ad full screen content closed.", A::Closed},
    {kG, kRew, T::FailedToShow, true, "Rewarded ad failed to open full screen content with error : {message}",
     A::ShowFailed},

    {kG, kInt, T::FailedToLoad, true, "interstitial ad failed to load an ad with error : {message}", A::None},
    {kG, kInt, T::Loaded, false, "Interstitial ad loaded with response : {message}", A::None},
    {kG, kInt, T::Paid, false, "Interstitial ad paid {paid} {currency}.", A::None},
    {kG, kInt, T::Impression, false, "Interstitial ad recorded an impression.", A::None},
    {kG, kInt, T::Clicked, false, "Interstitial ad was clicked.", A::None},
    {kG, kInt, T::Shown, false, "Interstitial ad full screen content opened.", A::None},
    {kG, kInt, T::Dismissed, false, "Interstitial ad full screen content closed.", A::RenewGoogleClosing},
    {kG, kInt, T::FailedToShow, true,
     "Interstitial ad failed to open full screen content with error : {message}", A::None},
}};

const AdEventRow* rowOf(std::string_view network, const services::AdEvent& e) {
    for (const AdEventRow& row : kAdEvents)
        if (row.network == network && row.kind == e.kind && row.event == e.type)
            return &row;
    return nullptr;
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

void registerAdvertRoute() {
    services::setAdEventRouter(routeAdvertEvent);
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

// ---- advert events ----------------------------------------------------------------------------------

void Scene1Manager::onAdvertEvent(const std::string& network, const services::AdEvent& e) {
    const AdEventRow* row = rowOf(network, e);
    if (!row)
        return;
    const std::string line =
        fmt::format(fmt::runtime(row->line), fmt::arg("message", e.message), fmt::arg("type", e.rewardType),
                    fmt::arg("amount", e.amount), fmt::arg("paid", static_cast<long long>(e.amount)),
                    fmt::arg("currency", e.currency));
    if (row->error)
        spdlog::error("{}", line);
    else
        spdlog::debug("{}", line);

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

    switch (row->action) {
    case A::None:
        break;
    case A::Resume:
        resume();
        break;
    case A::ShowFailed:
        showFailed();
        break;
    case A::Closed:
        closingStep();
        break;
    case A::RenewYandexReward:
        services::adNetwork(services::kYandex).destroy(AdKind::Rewarded);
        spdlog::debug("YANDEX AD: rewardedAd.Destroy()");
        RequestRewardedAdYandex();
        rewardStep();
        break;
    case A::RenewYandexClosing:
        services::adNetwork(services::kYandex).destroy(AdKind::Interstitial);
        RequestInterstitialYandex();
        resume();
        break;
    case A::RenewGoogleReward:
        RequestRewardedAdGoogle();
        rewardStep();
        break;
    case A::RenewGoogleClosing:
        RequestInterstitialGoogle();
        resume();
        break;
    }
}

} // namespace battle
