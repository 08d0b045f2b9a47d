// The autoplayer's frame in process: what its hands leave behind when they change their mind, and the
// shop it visits before a mission's first move, on the real battle scene.

#include "autoplay/Autoplayer.h"
#include "autoplay/Hands.h"
#include "battle/BattleReport.h"
#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "services/AdSimulator.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using autoplay::Ammo;
using autoplay::Good;

namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fingerDown(platform::Engine& engine) {
    for (const platform::Touch& t : engine.input().touches())
        if (t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled)
            return true;
    return false;
}

TEST(AutoplayerTest, NextPurchaseSpreadsTheMoneyOverWhatIsShort) {
    const Ammo needs{.bullets = 15, .bombs = 3, .heatTraps = 1, .lightning = 0};
    const std::array<bool, 4> none{};
    const struct {
        const char* what;
        Ammo owns;
        int money;
        std::array<int, 4> bought; // bombs, bullets, lightning, heat traps
        std::array<bool, 4> refused;
        std::optional<Good> next;
    } cases[] = {
        {"bombs first when nothing is bought yet", {5, 1, 0, 0}, 300, {}, none, Good::Bombs},
        {"then the good bought least", {5, 2, 0, 0}, 200, {1, 0, 0, 0}, none, Good::Bullets},
        {"a good that is not short is not bought", {15, 3, 0, 0}, 1000, {}, none, Good::HeatTraps},
        {"money short of every price buys nothing", {5, 1, 0, 0}, 99, {}, none, std::nullopt},
        {"money equal to the price is enough", {15, 3, 0, 0}, 500, {}, none, Good::HeatTraps},
        {"too dear for the heat trap: nothing", {15, 3, 0, 0}, 499, {}, none, std::nullopt},
        {"a good the shop refused is skipped",
         {5, 1, 0, 0},
         300,
         {},
         {true, false, false, false},
         Good::Bullets},
        {"everything owned: nothing", {20, 4, 1, 0}, 5000, {}, none, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(autoplay::nextPurchase(needs, c.owns, c.money, c.bought, c.refused), c.next);
    }
}

// A press held down when the hands change their mind is let go; what waited behind it is dropped
// and stays out of the log, which has what was given, stamped with the run's clock.
TEST(AutoplayerTest, HandsLetGoReleasesAHeldFingerAndKeepsTheLogToWhatWasGiven) {
    testing_support::TestWorld world;
    testing_support::TempDir dir;
    const std::filesystem::path logFile = dir.path() / "played.jsonl";
    host::InputScript script;
    {
        std::ofstream log(logFile);
        autoplay::Hands hands(script, &log);
        hands.setClock(1.5);
        hands.event({{"touch", {{640, 360}}}, {"phase", "began"}});
        hands.tap("nowhere", 30); // waits 30 s behind the press
        std::string error;
        ASSERT_TRUE(script.beforeFrame(*world.engine, error)) << error;
        world.engine->frame(1.0 / 60);
        hands.logStarted();
        EXPECT_TRUE(fingerDown(*world.engine));
        EXPECT_TRUE(hands.busy());

        hands.letGo(*world.engine);
        EXPECT_FALSE(hands.busy());
        EXPECT_TRUE(script.pending().empty());
        world.engine->frame(1.0 / 60);
        EXPECT_FALSE(fingerDown(*world.engine)) << "the press was released";

        // The script goes on with what comes after.
        hands.setClock(2.0);
        hands.key("Escape");
        ASSERT_TRUE(script.beforeFrame(*world.engine, error)) << error;
        hands.logStarted();
        EXPECT_TRUE(hands.error().empty()) << hands.error();
    }
    const std::string log = slurp(logFile);
    EXPECT_NE(log.find(R"("clock":1.5,"phase":"began")"), std::string::npos) << log;
    EXPECT_EQ(log.find("nowhere"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("clock":2.0,"key":"Escape")"), std::string::npos) << log;

    // A line the script cannot read is the autoplayer's fault: it is kept as the run's error.
    autoplay::Hands hands(script, nullptr);
    hands.event({{"advert", "later"}});
    EXPECT_NE(hands.error().find(R"("advert" is "watch" or "close")"), std::string::npos) << hands.error();
}

// Plays nothing; wants the goods it is made with; may want every input under way dropped.
class ShoppingPlayer : public autoplay::MissionPlayer {
public:
    ShoppingPlayer(Ammo wants, bool interrupting) : wants_(wants), interrupting_(interrupting) {}
    Ammo needs() const override { return wants_; }
    bool interrupts(const autoplay::Eyes&) override { return interrupting_; }

protected:
    std::optional<autoplay::Move> planMove(const autoplay::Eyes&) override { return std::nullopt; }

private:
    Ammo wants_;
    bool interrupting_;
};

struct Shopping {
    Shopping(int money, Ammo owns, Ammo wants, bool interrupting = false)
        : player({}, [wants, interrupting](int) {
              return std::make_unique<ShoppingPlayer>(wants, interrupting);
          }) {
        world.engine->device().setSystemLanguage("en");
        platform::SettingsStore& store = world.store();
        store.setInt("currentMission", 3);
        store.setInt("playerMoney", money);
        store.setInt("playerCommonBombs", owns.bombs);
        store.setInt("playerBullets", owns.bullets);
        store.save();
        services::AdSimulatorSettings s;
        s.initSeconds = 0.0;
        s.loadSeconds = 0.1;
        services::installAdSimulator(*world.engine, s);
        director = testing_support::startLevel1(world);
    }
    ~Shopping() { services::removeAdSimulator(); }

    // Lets the autoplayer play until the briefing is behind it (or the time is up).
    void playBriefing(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            std::string error;
            ASSERT_TRUE(player.beforeFrame(*world.engine, error)) << error;
            world.engine->frame(1.0 / 60);
            const std::string state = battle::currentStateName(*world.engine);
            shopOpened |= director && director->panelShop && director->panelShop->activeSelf();
            if (!state.starts_with("INTRO_MISSION3") && !state.starts_with("GO_TO_SHOP") && !state.empty())
                return;
        }
        ADD_FAILURE() << "still in the briefing: " << battle::currentStateName(*world.engine);
    }
    int stored(const char* key) { return world.store().getInt(key); }

    testing_support::TestWorld world;
    platform::Ref<battle::Scene1Manager> director;
    autoplay::Autoplayer player;
    bool shopOpened = false;
};

TEST(AutoplayerTest, BuysWhatTheMissionNeedsAsFarAsTheMoneyGoesBeforeItsFirstMove) {
    // 300 money for two more bombs, ten bullets and a heat trap: bomb, bullets, bomb; the heat trap
    // (500) is out of reach.
    Shopping s(300, {.bullets = 5, .bombs = 1}, {.bullets = 15, .bombs = 3, .heatTraps = 1});
    ASSERT_TRUE(s.director);
    s.playBriefing(30);
    EXPECT_TRUE(s.shopOpened);
    EXPECT_EQ(s.stored("playerCommonBombs"), 3);
    EXPECT_EQ(s.stored("playerBullets"), 15);
    EXPECT_EQ(s.stored("playerTeplo"), 0);
    EXPECT_EQ(s.stored("playerMoney"), 0);
    ASSERT_TRUE(s.director);
    EXPECT_FALSE(s.director->panelShop->activeSelf()) << "the shop was left";
    EXPECT_FALSE(s.world.scene().find(services::kAdvertCardName)) << "the shop's advert was closed";
}

TEST(AutoplayerTest, NoShopWhenNothingIsShortOrNothingCanBePaid) {
    for (const int money : {0, 1000}) {
        SCOPED_TRACE(money);
        // With 1000 money everything wanted is owned; with none, nothing can be bought.
        Shopping s(money, {.bullets = 5, .bombs = money ? 3 : 1}, {.bullets = 5, .bombs = 3});
        ASSERT_TRUE(s.director);
        s.playBriefing(30);
        EXPECT_FALSE(s.shopOpened);
        EXPECT_EQ(s.stored("playerMoney"), money);
    }
}

// A mission's player may drop its own input when the screen calls for it; the flow's presses (the
// briefing's, the shop's) are not its to drop.
TEST(AutoplayerTest, APlayerThatInterruptsLeavesTheFlowsPressesAlone) {
    Shopping s(100, {.bullets = 5, .bombs = 1}, {.bullets = 5, .bombs = 2}, true);
    ASSERT_TRUE(s.director);
    s.playBriefing(30);
    EXPECT_EQ(s.stored("playerCommonBombs"), 2);
}

} // namespace
