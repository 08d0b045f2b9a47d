// How a mission ends when it is not won: the universal failure (states 207 to 209), the reload that
// starts the next attempt, and the bonus-condition panel. The adverts are in Adverts.cpp, sharing in
// Sharing.cpp, the shop in Shop.cpp.

#include "battle/MissionEnd.h"
#include "battle/Scene1Manager.h"

#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "progression/EarnedMoney.h"
#include "progression/ShopManager.h"
#include "services/AdSimulator.h"

#include <array>
#include <spdlog/spdlog.h>

namespace battle {

namespace {

using ObjectRef = platform::Ref<platform::SceneObject>;

constexpr std::size_t kFailureMusic = 3; // music[3]: mission failed

// One row is the wording only; the condition itself is tested by the bonus functions in
// Missions.cpp, so a changed limit must be changed in both places. For example, mission 4's 200
// bullets is kMission4BonusBullets, and mission 2's 3 minutes is kMission2BonusTime, 180 s.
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
        // The size is tested first because music[3] exists only in a list of at least four.
        // Comparing the clip is what makes a repeated entry harmless: once the failure clip is
        // set, the player is neither stopped nor restarted.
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
    // Written last, so the next dispatch goes to missionFailedContinue and not through this set-up
    // again.
    m.gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Continue;
}

// Leaves the status alone: the failure panel stays until something else writes the End state.
void missionFailedContinue(Scene1Manager& m) {
    m.orbitCamera(m.m_focusedObject);
    // Nothing turns the controls back on while the failure panel shows.
    game::setActive(m.panelInfoBottom, false);
    game::setActive(m.panelControl, false);
}

void missionFailedEnd(Scene1Manager& m) {
    // The status is written before the advert call, in the same order as completionEnd, so that a
    // status set during that call is not overwritten here. Unlike completionEnd, nothing is paid
    // and the stored mission does not change.
    m.gameStatus = GameStatus::MISSION_RELOADING;
    m.ShowRewardedAd();
}

} // namespace

// The way in is checkIfMissionEnd, which writes the Begin state when PlayerCharecters is empty and
// the mission's rule allows a loss.
void registerMissionEndHandlers(DispatchTable& table) {
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_Begin, missionFailedBegin);
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_Continue, missionFailedContinue);
    table.add(GameStatus::MISSION_UNIVERSAL_FAILED_End, missionFailedEnd);
}

void registerMissionEndServices() {
    auto& registry = platform::Registry::instance();
    registry.add<progression::ShopManager>();
    registry.add<services::AdSimulatorClock>();
}

// Publishes the director's methods under text names, which is how invoke and later() find them.
// Renaming a method does not rename its text, and a changed text must be changed wherever that
// name is used.
void Scene1Manager::reflectMissionEnd(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("goToShop", &Scene1Manager::goToShop);
    t.op("onShopExit", &Scene1Manager::onShopExit);
    t.op("stopAllSounds", &Scene1Manager::stopAllSounds);
    // The name comes from the header's constant, so code that schedules the restart through it
    // cannot drift from the spelling registered here.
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
    // The name is asked for at the moment of the call, so the scene that is running is the one
    // loaded again.
    engine().loadScene(engine().activeSceneName());
}

// ---- bonus panel ------------------------------------------------------------------------------------

void Scene1Manager::showPanelBonusMission() {
    // payCompletion refreshes this field from the store, so the panel can speak of a different
    // mission after the payment than before it.
    const int n = inventoryCurrentMission;
    // Outside 1 to 10 the picture and text keep what they last held, and the panel still opens.
    if (n >= 1 && n <= static_cast<int>(kBonusTexts.size())) {
        // Missions count from 1 and the arrays from 0: mission 4 reads row 3, the bullet limit.
        const auto i = static_cast<std::size_t>(n - 1);
        if (PanelBonusMissionImageReward && i < m_Sprites.size())
            PanelBonusMissionImageReward->picture = m_Sprites[i];
        else
            spdlog::warn("DIRECTOR: showPanelBonusMission: no picture for mission {}", n);
        // Russian is the default for every language value; English replaces it only for ENG. The
        // text is set even when the picture was missing.
        game::setText(PanelBonusMissionText, kBonusTexts[i].russian);
        if (gameLanguage == GameLanguage::ENG)
            game::setText(PanelBonusMissionText, kBonusTexts[i].english);
    }
    game::setActive(PanelBonusMission, true);
}

} // namespace battle
