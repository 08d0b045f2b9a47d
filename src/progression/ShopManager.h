#pragma once
// The ammunition shop inside the battle: shows the money and stock every frame, opens the purchase
// prompt when the player can pay (else the panel for too little money) and completes a confirmed
// purchase. Opening and closing the shop is the director's (goToShop, onShopExit).

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace progression {

// The purchase whose prompt was opened last.
enum class BuyStatus { None = 0, BulletsBuying = 1, CommonBombsBuying = 2, TeslaBuying = 3, TeploBuying = 4 };

// One line of the price list.
struct ShopItem {
    BuyStatus status;
    int price;                         // money
    int quantity;                      // units added by one purchase
    int battle::Scene1Manager::*stock; // the director's count of it
    std::string_view key;              // its stored key
};
// The item of a purchase, or nullptr for None.
const ShopItem* shopItem(BuyStatus status);

class ShopManager : public platform::Component {
public:
    static constexpr const char* typeName = "ShopManager";
    static void reflect(platform::TypeBuilder<ShopManager>& t);

    platform::Ref<platform::SceneObject> panelNoMoney;      // "Not enough finance?"
    platform::Ref<platform::SceneObject> panelPromtBuyAmmo; // "Buy ammo?" with the confirm button
    platform::Ref<platform::Text> inventoryMoneyText;       // money in the storage column
    platform::Ref<platform::Text> financeText;              // money after "Your finances:"
    platform::Ref<platform::Text> inventoryBulletsText;     // stock in the storage column
    platform::Ref<platform::Text> inventoryCommonBombsText;
    platform::Ref<platform::Text> inventoryTeslaText;
    platform::Ref<platform::Text> inventoryTeploText;
    BuyStatus buyStatus = BuyStatus::None; // kept until the scene reloads

    void start() override;
    void update() override;

    void buyBulletsPrompt() { prompt(BuyStatus::BulletsBuying); }
    void buyCommonBombsPrompt() { prompt(BuyStatus::CommonBombsBuying); }
    void buyTeslaPrompt() { prompt(BuyStatus::TeslaBuying); }
    void buyTeploPrompt() { prompt(BuyStatus::TeploBuying); }
    // The prompt's confirm button: adds the stock, charges the money, stores, pulses the labels.
    void buyAmmoComplete();
    void showReklamaAndGiveMoney();     // a rewarded advert; it pays through the reward panel
    void shareLinkToGameAndGiveMoney(); // a share of the game; it pays when shared
    // Cancel buttons of the two panels.
    void closePanelNoMoney();
    void closePanelPromtBuyAmmo();

private:
    void prompt(BuyStatus status);
    battle::Scene1Manager* director();

    platform::Ref<battle::Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace progression
