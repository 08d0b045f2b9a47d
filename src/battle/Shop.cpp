// The shop on the director's side: the battle pauses under it and goes on where it was.

#include "battle/MissionEnd.h"
#include "battle/Scene1Manager.h"

#include "battle/DispatchTable.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "progression/ShopManager.h"

#include <spdlog/spdlog.h>

namespace battle {

namespace {

void goToShopBegin(Scene1Manager& m) {
    m.gameStatus = GameStatus::GO_TO_SHOP_Continue;
    m.pauseGame();
}

} // namespace

void registerShopHandlers(DispatchTable& table) {
    table.add(GameStatus::GO_TO_SHOP_Begin, goToShopBegin);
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

} // namespace battle
