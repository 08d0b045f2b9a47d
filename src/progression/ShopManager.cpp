/*
 * Sells four kinds of ammunition for the battle's money. A prompt call checks the price and
 * remembers the choice in buyStatus; the later confirmation looks the same row up again, adds the
 * stock and charges the money. Money and stock live in Scene1Manager, and update copies them into
 * the labels, so a purchase needs no label refresh of its own. The confirmation does nothing until
 * a prompt has succeeded once.
 */
#include "progression/ShopManager.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/PunchScale.h"
#include "progression/StoredState.h"

#include <array>
#include <spdlog/spdlog.h>

namespace progression {

namespace {

using battle::Scene1Manager;

// Each row ties a purchase to the director's counter through a member pointer and to the stored
// key of the same count, so both must name the same item. The first row sells 10 bullets for 100
// money, the last one Teplo unit for 500.
constexpr std::array<ShopItem, 4> kPriceList{{
    {BuyStatus::BulletsBuying, 100, 10, &Scene1Manager::inventoryPlayerBullets, kPlayerBullets},
    {BuyStatus::CommonBombsBuying, 100, 1, &Scene1Manager::inventoryPlayerCommonBombs, kPlayerCommonBombs},
    {BuyStatus::TeslaBuying, 400, 1, &Scene1Manager::inventoryPlayerTesla, kPlayerTesla},
    {BuyStatus::TeploBuying, 500, 1, &Scene1Manager::inventoryPlayerTeplo, kPlayerTeplo},
}};

// The same pulse the battle's money label gets.
void pulse(const platform::Ref<platform::Text>& label) {
    if (label)
        platform::punchScale(label->object(), glm::vec3(1.0f), 0.5f, 10, 1.0f);
}

void show(const platform::Ref<platform::Text>& label, int value) {
    if (label)
        label->text = std::to_string(value);
}

} // namespace

// None has no row in the list, so the search falls through to nullptr; callers test for that
// before they use the item.
const ShopItem* shopItem(BuyStatus status) {
    for (const ShopItem& item : kPriceList)
        if (item.status == status)
            return &item;
    return nullptr;
}

void ShopManager::reflect(platform::TypeBuilder<ShopManager>& t) {
    t.field("panelNoMoney", &ShopManager::panelNoMoney)
        .field("panelPromtBuyAmmo", &ShopManager::panelPromtBuyAmmo)
        .field("inventoryMoneyText", &ShopManager::inventoryMoneyText)
        .field("financeText", &ShopManager::financeText)
        .field("inventoryBulletsText", &ShopManager::inventoryBulletsText)
        .field("inventoryCommonBombsText", &ShopManager::inventoryCommonBombsText)
        .field("inventoryTeslaText", &ShopManager::inventoryTeslaText)
        .field("inventoryTeploText", &ShopManager::inventoryTeploText)
        .op("buyBulletsPrompt", &ShopManager::buyBulletsPrompt)
        .op("buyCommonBombsPrompt", &ShopManager::buyCommonBombsPrompt)
        .op("buyTeslaPrompt", &ShopManager::buyTeslaPrompt)
        .op("buyTeploPrompt", &ShopManager::buyTeploPrompt)
        .op("buyAmmoComplete", &ShopManager::buyAmmoComplete)
        .op("showReklamaAndGiveMoney", &ShopManager::showReklamaAndGiveMoney)
        .op("shareLinkToGameAndGiveMoney", &ShopManager::shareLinkToGameAndGiveMoney)
        .op("closePanelNoMoney", &ShopManager::closePanelNoMoney)
        .op("closePanelPromtBuyAmmo", &ShopManager::closePanelPromtBuyAmmo);
}

void ShopManager::start() {
    scm = Scene1Manager::find(scene());
}

// Searches again while the reference is empty, so a director that start did not find is picked up
// by a later update or purchase.
Scene1Manager* ShopManager::director() {
    if (!scm)
        scm = Scene1Manager::find(scene());
    return scm.get();
}

void ShopManager::update() {
    const Scene1Manager* m = director();
    if (!m)
        return;
    show(inventoryMoneyText, m->inventoryPlayerMoney);
    show(financeText, m->inventoryPlayerMoney);
    show(inventoryBulletsText, m->inventoryPlayerBullets);
    show(inventoryCommonBombsText, m->inventoryPlayerCommonBombs);
    show(inventoryTeslaText, m->inventoryPlayerTesla);
    show(inventoryTeploText, m->inventoryPlayerTeplo);
}

void ShopManager::prompt(BuyStatus status) {
    Scene1Manager* m = director();
    const ShopItem* item = shopItem(status);
    if (!m || !item) {
        spdlog::warn("SHOP: no director to sell to");
        return;
    }
    // Money equal to the price is enough.
    if (m->inventoryPlayerMoney - item->price < 0) {
        // With 100 money, bullets pass (100 - 100 = 0) and Tesla stops here (100 - 400 = -300).
        // buyStatus keeps its earlier value.
        if (panelNoMoney)
            panelNoMoney->setActive(true);
        return;
    }
    buyStatus = status;
    if (panelPromtBuyAmmo)
        panelPromtBuyAmmo->setActive(true);
}

void ShopManager::buyAmmoComplete() {
    const ShopItem* item = shopItem(buyStatus);
    Scene1Manager* m = director();
    if (!item || !m)
        return;
    // A reference into the director through the row's member pointer: the addition below changes
    // the live count that update shows.
    int& stock = m->*(item->stock);
    stock += item->quantity;
    platform::SettingsStore* store = engine().store();
    if (store) {
        // The ammunition and its price reach the file together or not at all.
        platform::SettingsStore::Batch purchase(*store);
        // Stores the new total, not the quantity just added: with 5 bullets owned the key gets 15.
        store->setInt(item->key, stock);
        m->addPlayerMoney(-item->price); // the money test was made when the prompt opened
        purchase.commit();
    } else {
        // Without a store the purchase still counts in memory, where the stock was raised above.
        spdlog::error("SHOP: no settings store; {} is not kept", item->key);
        m->addPlayerMoney(-item->price);
    }
    pulse(inventoryMoneyText);
    pulse(financeText);
    // None cannot get here, because shopItem returned nullptr for it above, so the default branch
    // stands for Teplo.
    switch (item->status) {
    case BuyStatus::BulletsBuying:
        pulse(inventoryBulletsText);
        break;
    case BuyStatus::CommonBombsBuying:
        pulse(inventoryCommonBombsText);
        break;
    case BuyStatus::TeslaBuying:
        pulse(inventoryTeslaText);
        break;
    default:
        pulse(inventoryTeploText);
        break;
    }
}

void ShopManager::showReklamaAndGiveMoney() {
    if (Scene1Manager* m = director())
        m->ShowRewardedAd();
}

void ShopManager::shareLinkToGameAndGiveMoney() {
    if (Scene1Manager* m = director())
        m->shareLinkToGameWithFriends();
}

void ShopManager::closePanelNoMoney() {
    if (panelNoMoney)
        panelNoMoney->setActive(false);
}

void ShopManager::closePanelPromtBuyAmmo() {
    if (panelPromtBuyAmmo)
        panelPromtBuyAmmo->setActive(false);
}

} // namespace progression
