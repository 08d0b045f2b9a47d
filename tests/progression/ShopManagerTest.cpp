// The ammunition shop on the real battle scene: the affordability test, the purchase, the display.

#include "progression/ShopManager.h"
#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/store/SettingsStore.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using progression::BuyStatus;
using progression::ShopManager;

namespace {

// Starts the first level and finds the ShopManager on the director's shop panel. Either step can
// leave its pointer empty, so each test asserts both before use. The world is declared first and
// therefore outlives the director reference.
struct Shop {
    Shop() {
        director = testing_support::startLevel1(world);
        if (director && director->panelShop)
            shop = director->panelShop->getComponent<ShopManager>();
    }
    bool shown(const char* panel) { return static_cast<bool>(world.scene().find(panel)); }

    testing_support::TestWorld world;
    platform::Ref<battle::Scene1Manager> director;
    ShopManager* shop = nullptr;
};

// A prompt opens when the money is at least the price, with equality enough: Tesla is refused at
// 399 and offered at 400. The affordable rows bring exactly the price, 100 for ten bullets, 400
// for a Tesla and 500 for a Teplo, so every purchase must end with no money left.
TEST(ShopManagerTest, PromptOpensWhenTheMoneyIsEnoughAndTheConfirmBuys) {
    struct Case {
        const char* prompt;
        int money;
        bool enough;
        // A pointer to member, so that one loop body can read whichever stock the row is about.
        int battle::Scene1Manager::*stock;
        const char* key;
        int bought; // units the confirm adds
    };
    using M = battle::Scene1Manager;
    for (const Case& c :
         {Case{"buyBulletsPrompt", 100, true, &M::inventoryPlayerBullets, "playerBullets", 10},
          Case{"buyCommonBombsPrompt", 99, false, &M::inventoryPlayerCommonBombs, "playerCommonBombs", 1},
          Case{"buyTeslaPrompt", 399, false, &M::inventoryPlayerTesla, "playerTesla", 1},
          Case{"buyTeslaPrompt", 400, true, &M::inventoryPlayerTesla, "playerTesla", 1},
          Case{"buyTeploPrompt", 500, true, &M::inventoryPlayerTeplo, "playerTeplo", 1}}) {
        SCOPED_TRACE(std::string(c.prompt) + " with " + std::to_string(c.money));
        Shop s;
        ASSERT_TRUE(s.director);
        ASSERT_NE(s.shop, nullptr);
        s.director->goToShop();
        // Adds the difference, which may be negative, so the money ends at the row's amount
        // whatever the level started with.
        s.director->addPlayerMoney(c.money - s.director->inventoryPlayerMoney);
        // A prompt opened earlier stays the one a confirm completes when the money falls short.
        s.shop->buyStatus = BuyStatus::CommonBombsBuying;
        const int stockBefore = (*s.director).*(c.stock);
        // Invoked by its text name, so a missing or renamed operation fails here and not as a
        // panel that never opens.
        ASSERT_TRUE(s.shop->callOperation(c.prompt));
        s.world.run(0.05);
        EXPECT_EQ(s.shown("panelPromtBuyAmmo"), c.enough);
        EXPECT_EQ(s.shown("panelNoMoney"), !c.enough);
        if (!c.enough) {
            EXPECT_EQ(s.shop->buyStatus, BuyStatus::CommonBombsBuying);
            continue;
        }
        // The prompt's confirm button: buy, then close.
        ASSERT_TRUE(s.world.scene().find("buttonBuyAmmoConfirm"));
        s.shop->buyAmmoComplete();
        EXPECT_EQ(s.director->inventoryPlayerMoney, 0);
        EXPECT_EQ((*s.director).*(c.stock), stockBefore + c.bought);
        // The purchase has to reach the settings as well as the director, and be saved already: no
        // unsaved change may remain after the confirm.
        EXPECT_EQ(s.world.store().getInt(c.key), stockBefore + c.bought);
        EXPECT_EQ(s.world.store().getInt("playerMoney"), 0);
        EXPECT_FALSE(s.world.store().hasUnsavedChanges());
        // The shop's labels follow on the next frame.
        s.world.run(0.05);
        EXPECT_EQ(s.shop->financeText->text, "0");
        EXPECT_EQ(s.shop->inventoryMoneyText->text, "0");
    }
}

// The money would cover any of the purchases made above, so it is the absence of an opened prompt
// that has to stop this one, not a lack of funds.
TEST(ShopManagerTest, ConfirmWithoutAPromptChangesNothing) {
    Shop s;
    ASSERT_TRUE(s.director);
    ASSERT_NE(s.shop, nullptr);
    s.director->addPlayerMoney(1000);
    const int bullets = s.director->inventoryPlayerBullets;
    s.shop->buyAmmoComplete();
    EXPECT_EQ(s.director->inventoryPlayerMoney, 1000);
    EXPECT_EQ(s.director->inventoryPlayerBullets, bullets);
}

TEST(ShopManagerTest, DisplayFollowsTheDirectorEveryFrame) {
    Shop s;
    ASSERT_TRUE(s.director);
    ASSERT_NE(s.shop, nullptr);
    s.director->goToShop();
    // Written straight into the fields, past addPlayerMoney, so the labels can only be right if
    // the shop reads the director again while frames run.
    s.director->inventoryPlayerMoney = 321;
    s.director->inventoryPlayerTeplo = 4;
    s.world.run(0.05);
    EXPECT_EQ(s.shop->financeText->text, "321");
    EXPECT_EQ(s.shop->inventoryMoneyText->text, "321");
    EXPECT_EQ(s.shop->inventoryTeploText->text, "4");
}

} // namespace
