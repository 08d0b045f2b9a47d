// Failure, the mission-end advert and the reload, on the real battle scene with the advert
// simulator serving both networks.

#include "battle/LevelMenuUIHandler.h"
#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "services/AdSimulator.h"
#include "services/BuildConfig.h"
#include "services/ShareSheet.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using services::AdProfile;

namespace {

// Level1 in the given language, mission and advert profile; the simulator goes with the fixture.
struct EndOfMission {
    // Language, stored mission and simulator are all in place before startLevel1, so the scene
    // starts up with them; changing them afterwards would be too late for start-up. Leaving out
    // the last argument gives adverts that fill, while std::nullopt installs no simulator, so no
    // network can serve an advert.
    EndOfMission(const char* language, int mission, std::optional<AdProfile> ads = AdProfile::Fill) {
        world.engine->device().setSystemLanguage(language);
        world.store().setInt("currentMission", mission);
        if (ads) {
            // The run lengths in the tests are built on these times. Adverts are ready after 0.1
            // s, so the 0.5 s run below covers the load; a watched advert lasts 1 s with its
            // reward due at 0.5 s, so run(2.0) outlasts it and run(0.3) stops short of the reward.
            // Changing a number here means checking the waits in the tests as well.
            services::AdSimulatorSettings s;
            s.profile = *ads;
            s.initSeconds = 0.0;
            s.loadSeconds = 0.1;
            s.rewardedWatchSeconds = 1.0;
            s.rewardMomentSeconds = 0.5;
            s.awayAfterClickSeconds = 0.2;
            services::installAdSimulator(*world.engine, s);
        }
        director = testing_support::startLevel1(world);
        world.run(0.5); // the adverts load
    }
    // The destructor's body runs before the members are destroyed, so the simulator is taken away
    // while the engine it was installed in still exists. It also runs when no simulator was
    // installed.
    ~EndOfMission() { services::removeAdSimulator(); }

    // Fails the mission and presses the failure panel's button: the flow is in 210.
    void failAndConfirm() {
        // The failure is started by writing the state, without playing a battle to its loss. The
        // steps let the Begin handler bring up the panel and settle in Continue; the End state
        // then needs one more step before the status is MISSION_RELOADING. Callers can check the
        // advert or the no-internet panel right after this returns.
        director->gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        world.steps(2);
        director->setState_MISSION_UNIVERSAL_FAILED_End();
        world.steps(1);
    }
    // The handle was taken from the scene that was loaded first and goes dead with it. True
    // therefore means that scene is gone, not which scene replaced it: leaving for the main menu
    // counts too. Once this is true, director must not be dereferenced; look the new one up with
    // Scene1Manager::find.
    bool reloaded() const { return !director.alive(); }
    // Both networks' cards are looked up under one name, as are rewarded adverts and
    // interstitials, so a test that cares which advert is up has to make sure that no other card
    // is still showing.
    bool cardShown() { return static_cast<bool>(world.scene().find(services::kAdvertCardName)); }
    // The network has to be the one whose advert is on screen, and the fixture must have been
    // built with an advert profile, since the simulator is dereferenced without a check.
    void closeAdvertEarly(const char* network) { services::adSimulator(network)->closeCard(); }

    // Declared before director, so it is destroyed after it: the handle goes first and the engine
    // behind it last.
    testing_support::TestWorld world;
    platform::Ref<Scene1Manager> director;
};

TEST(MissionEndTest, FailureShowsThePanelOrbitsAndReloadsTheSameMission) {
    EndOfMission m("en", 3, std::nullopt); // no advert network at all
    ASSERT_TRUE(m.director);
    // Both panels are switched on first, so that finding them off after the step is the failure
    // handler's doing and not just how the scene starts.
    m.director->panelControl->setActive(true);
    m.director->panelShop->setActive(true);
    m.director->gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
    // One step is enough for the Begin handler to show the failure panel, hide the others and move
    // on to Continue, where the flow stays until the panel's button is pressed.
    m.world.steps(1);
    EXPECT_EQ(m.director->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Continue);
    EXPECT_TRUE(m.director->panelMissionFailed->activeSelf());
    EXPECT_FALSE(m.director->panelControl->activeSelf());
    EXPECT_FALSE(m.director->panelShop->activeSelf());
    // The orbit keeps the controls hidden whatever turns them on.
    m.director->panelInfoBottom->setActive(true);
    m.world.steps(5);
    EXPECT_EQ(m.director->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Continue);
    EXPECT_FALSE(m.director->panelInfoBottom->activeSelf());

    // With no network the rewarded advert cannot show, so the no-internet panel comes up and the
    // reload follows by itself after a delay.
    m.director->setState_MISSION_UNIVERSAL_FAILED_End();
    m.world.steps(1);
    EXPECT_EQ(m.director->gameStatus, GameStatus::MISSION_RELOADING);
    EXPECT_TRUE(m.director->panelNoInternet->activeSelf());
    // The two runs bracket a delay of 2 s: after 1.9 s the old scene must still be there, and 0.2
    // s later, at 2.1 s, it must be gone.
    m.world.run(1.9);
    EXPECT_FALSE(m.reloaded());
    m.world.run(0.2);
    ASSERT_TRUE(m.reloaded());
    EXPECT_EQ(m.world.engine->activeSceneName(), "Level1");
    // The new scene gets a moment to start before its director is read. It has to be looked up
    // again, because the fixture's handle died with the old scene.
    m.world.run(0.1);
    auto again = Scene1Manager::find(m.world.scene());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->inventoryCurrentMission, 3); // a failure stores nothing
    EXPECT_NE(again->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Continue);
}

TEST(MissionEndTest, ReloadAfterACompletionStartsTheStoredNextMission) {
    EndOfMission m("en", 1, std::nullopt);
    ASSERT_TRUE(m.director);
    // What a completion stores before it enters 210.
    m.world.store().setInt("currentMission", 2);
    m.world.store().save();
    // The state is written and the advert asked for by hand, so none of the completion's own
    // handlers run and the outcome rests on the stored mission alone. The scene started with
    // mission 1, the store says 2, and the reloaded director must read 2.
    m.director->gameStatus = GameStatus::MISSION_RELOADING;
    m.director->ShowRewardedAd();
    m.world.run(2.1);
    ASSERT_TRUE(m.reloaded());
    m.world.run(0.1);
    auto next = Scene1Manager::find(m.world.scene());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->inventoryCurrentMission, 2);
}

// The mission-end advert in both languages: what the player does decides when the scene reloads.
TEST(MissionEndTest, MissionEndAdvertDecidesTheReload) {
    // One row is one way through the mission-end advert. Language picks the network (ru Yandex, en
    // Google), profile says what the simulator does with the request, and action says what the
    // viewer does with the card, if there is one.
    struct Case {
        const char* language;
        AdProfile profile;
        const char* action;  // "watch", "close" (early) or "none" (no advert shows)
        const char* logLine; // a line the path must write
        double reloadAfter;  // game seconds from the advert's end (or 210) to the reload
    };
    // Each path comes once per network, because the two have separate handlers that must lead to
    // the same result. An advert that cannot load or open falls back to the 2 s delay, one closed
    // early reloads at once, and a watched one starts its 2 s when the reward is taken.
    const Case cases[] = {
        {"ru", AdProfile::NoFill, "none", "YANDEX: Yandex Rewarded Ad is not loaded", 2.0},
        {"en", AdProfile::NoFill, "none", "Rewarded ad failed to load an ad with error : ", 2.0},
        {"ru", AdProfile::FailShow, "none",
         "YANDEX AD: RewardedAd_OnRewardedAdFailedToShow invoked. Error: ", 2.0},
        {"en", AdProfile::FailShow, "none",
         "Rewarded ad failed to open full screen content with error : ", 2.0},
        {"ru", AdProfile::Fill, "close", "YANDEX AD: OnRewardedDismissed invoked", 0.0},
        {"en", AdProfile::Fill, "close", "Rewarded ad full screen content closed.", 0.0},
        {"ru", AdProfile::Fill, "watch", "YANDEX AD: OnRewarded invoked", 2.0},
        {"en", AdProfile::Fill, "watch", "Rewarded ad rewarded the user. Type: coins, amount: 50.", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::string(services::adProfileName(c.profile)) + " " +
                     c.action);
        // A new fixture for every row gives each its own world, so neither money nor log lines
        // from an earlier row can make a later one pass. The previous simulator is removed as its
        // fixture leaves scope.
        EndOfMission m(c.language, 1, c.profile);
        ASSERT_TRUE(m.director);
        // The amount is read before the failure and later sums are compared with it, so the test
        // does not depend on how much money a new game starts with.
        const int moneyBefore = m.director->inventoryPlayerMoney;
        const char* network = std::string(c.language) == "ru" ? services::kYandex : services::kGoogle;
        m.failAndConfirm();
        ASSERT_EQ(m.director->gameStatus, GameStatus::MISSION_RELOADING);
        const std::string action = c.action;
        if (action == "none") {
            m.world.run(0.1);
            EXPECT_FALSE(m.cardShown());
            EXPECT_TRUE(m.director->panelNoInternet->activeSelf());
            // With reloadAfter at 2.0 this runs 1.8 s, which makes 1.9 s with the 0.1 s above:
            // still short of the reload. The 0.3 s after the branches brings it to 2.2 s, past it.
            m.world.run(c.reloadAfter - 0.2);
            EXPECT_FALSE(m.reloaded());
        } else if (action == "close") {
            ASSERT_TRUE(m.cardShown());
            // Closed at 0.3 s, before the reward moment at 0.5 s, so nothing is earned. The 0.05 s
            // that follows is far too short for the 2 s delay and can only see a reload that
            // starts at once. The money is then read from the store, because the director is gone
            // by that time.
            m.world.run(0.3);
            m.closeAdvertEarly(network);
            m.world.run(0.05);
            EXPECT_TRUE(m.reloaded()); // at once
            EXPECT_EQ(m.world.store().getInt("playerMoney"), moneyBefore);
        } else {
            ASSERT_TRUE(m.cardShown());
            m.world.run(2.0); // watched to the end, card closed
            EXPECT_FALSE(m.cardShown());
            ASSERT_FALSE(m.reloaded()); // the reward panel waits for its button
            EXPECT_TRUE(m.director->panelShowRewardedMoney->activeSelf());
            // Together with the 2 s above this is far longer than the reload delay, so a delay
            // that started when the advert ended would have run out here. It must not start before
            // the money is taken.
            m.world.run(3.0);
            ASSERT_FALSE(m.reloaded());
            // Taking the reward stores the 50 and starts the delay: 1.9 s later the old scene
            // still stands, and the 0.3 s after the branches takes it to 2.2 s, past the reload.
            m.director->giveMoneyForReawardedAd();
            EXPECT_EQ(m.world.store().getInt("playerMoney"), moneyBefore + 50);
            m.world.run(c.reloadAfter - 0.1);
            EXPECT_FALSE(m.reloaded());
        }
        // The log belongs to the world and not to the scene, so it can still be read in the rows
        // where the scene has already reloaded.
        EXPECT_TRUE(m.world.log.contains(c.logLine));
        m.world.run(0.3);
        EXPECT_TRUE(m.reloaded());
    }
}

TEST(MissionEndTest, ShopAdvertPaysThroughThePanelAndKeepsTheBattlePaused) {
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        EndOfMission m(language, 1);
        ASSERT_TRUE(m.director);
        m.director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Continue;
        m.director->goToShop();
        // goToShop leaves the flow in the shop's Begin state, and one step takes it to Continue,
        // where it stays for as long as the shop is open.
        m.world.steps(1);
        ASSERT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
        // The interstitial's card has the same name as a rewarded one. If it were still up, the
        // cardShown check below would pass without the rewarded advert having opened.
        m.world.run(4.0); // the interstitial of the shop's opening runs out
        const int moneyBefore = m.director->inventoryPlayerMoney;
        m.director->ShowRewardedAd();
        ASSERT_TRUE(m.cardShown());
        m.world.run(2.0);
        EXPECT_TRUE(m.director->panelShowRewardedMoney->activeSelf());
        m.director->giveMoneyForReawardedAd();
        EXPECT_EQ(m.director->inventoryPlayerMoney, moneyBefore + 50);
        // Longer than the 2 s that a mission end waits after its reward is taken, so a reload
        // wrongly started from the shop would show here.
        m.world.run(3.0);
        EXPECT_FALSE(m.reloaded());
        EXPECT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
        ASSERT_TRUE(frontend::AudioManager::instance());
        // The audio registry's switch is how these tests see whether the battle is paused. The end
        // of a rewarded advert must not turn it back on while the shop is open.
        EXPECT_FALSE(frontend::AudioManager::instance()->enabled()); // still paused for the shop
    }
}

TEST(MissionEndTest, BarrelSearchAdvertShowsABarrelInsteadOfPaying) {
    EndOfMission m("ru", 2);
    ASSERT_TRUE(m.director);
    // front() is called on this list further down and is undefined for an empty vector, so an
    // empty list has to stop the test here.
    ASSERT_FALSE(m.director->M2barrels.empty());
    // The state at the time of the reward decides what the reward is. While barrels are being
    // searched for, the viewer gets a look at one of them: no reward panel opens and no money is
    // paid.
    m.director->gameStatus = GameStatus::MISSION2_SEARCHING_BARRELS_Continue;
    const int moneyBefore = m.director->inventoryPlayerMoney;
    m.director->ShowRewardedAd();
    ASSERT_TRUE(m.cardShown());
    // 1.2 s takes in the reward at 0.5 s and the end of the advert at 1 s, yet is short enough
    // that the call back to the free camera is still pending for the last check.
    m.world.run(1.2);
    EXPECT_FALSE(m.director->panelShowRewardedMoney->activeSelf());
    EXPECT_EQ(m.director->inventoryPlayerMoney, moneyBefore);
    // The advert's hint goes to the first barrel still in the list, unlike the tip at the start of
    // the search, which goes to the fourth.
    EXPECT_EQ(m.director->vCamM2B1->follow, m.director->M2barrels.front());
    EXPECT_TRUE(m.world.log.contains("YANDEX AD: rewardedAd.Destroy()"));
    EXPECT_TRUE(m.world.engine->isInvoking(*m.director, "switchToVcam_Free_Camera"));
}

TEST(MissionEndTest, ShopDuringTheBarrelSearchKeepsTheSearchAndTheClock) {
    EndOfMission m("en", 2);
    ASSERT_TRUE(m.director);
    m.director->gameStatus = GameStatus::MISSION2_SEARCHING_BARRELS_Continue;
    m.director->panelM2BarrelsCount->setActive(true);
    m.director->goToShop();
    // Checked before any step: goToShop swaps the panels itself and does not leave that to the
    // state's handler.
    EXPECT_FALSE(m.director->panelM2BarrelsCount->activeSelf());
    EXPECT_TRUE(m.director->panelShop->activeSelf());
    const float clock = m.director->missionTimer;
    // 50 fixed steps of 0.02 s make 1 s. The mission clock must gain just that while the shop is
    // open, so shopping does not stop mission 2's time.
    m.world.steps(50);
    EXPECT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
    EXPECT_NEAR(m.director->missionTimer, clock + 1.0f, 1e-3f);
    auto* menu = m.world.scene().findObjectOfType<battle::LevelMenuUIHandler>();
    ASSERT_NE(menu, nullptr);
    // The exit brings back the state that was current when the shop opened, here the search, and
    // with it the barrel counter that goToShop had hidden.
    menu->closeShop();
    EXPECT_FALSE(m.director->panelShop->activeSelf());
    EXPECT_EQ(m.director->gameStatus, GameStatus::MISSION2_SEARCHING_BARRELS_Continue);
    EXPECT_TRUE(m.director->panelM2BarrelsCount->activeSelf());
    EXPECT_TRUE(frontend::AudioManager::instance()->enabled());
}

// The shop opened during the jeep's turn: the turn's end comes while the shop is open, and the
// battle waits beneath the shop until it closes; the exit then gives the sounds back and the turn
// goes on from where it had got to.
TEST(MissionEndTest, TheBattleWaitsBeneathTheShopAndTheExitAlwaysUndoesTheOpening) {
    EndOfMission m("en", 1);
    ASSERT_TRUE(m.director);
    m.director->gameStatus = GameStatus::ENEMY_HAMMER1_HOD1_Continue;
    m.director->goToShop();
    m.world.steps(2);
    ASSERT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
    // A clip goes on playing beneath the shop and its last event writes the state regardless. The
    // write must be kept for later and not acted on: five steps on, the status is the shop's
    // again, and the jeep's own status shows that the End handler has not run.
    m.director->gameStatus = GameStatus::ENEMY_HAMMER1_HOD1_End; // the clip's end event
    m.world.steps(5);
    EXPECT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
    EXPECT_EQ(m.director->hammer1Status, battle::HAMMER1Status::IDLE) << "nothing moved on beneath";
    EXPECT_TRUE(m.director->panelShop->activeSelf());

    // No step runs between this write and the exit, so two states compete to be resumed: the
    // jeep's End kept from before and this newer one. The newer must win, or the battle would go
    // back to a turn it has already left.
    m.director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin; // a write just before the exit
    auto* menu = m.world.scene().findObjectOfType<battle::LevelMenuUIHandler>();
    ASSERT_NE(menu, nullptr);
    menu->closeShop();
    EXPECT_FALSE(m.director->panelShop->activeSelf());
    EXPECT_FALSE(m.director->isShopOpen());
    EXPECT_TRUE(frontend::AudioManager::instance()->enabled());
    EXPECT_EQ(m.director->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Begin) << "the newest write wins";
    // Steps after the exit show that the resumed state is live again: its Begin handler runs and
    // moves on to Continue.
    m.world.steps(2);
    EXPECT_EQ(m.director->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Continue);
}

TEST(MissionEndTest, BonusPanelShowsTheMissionsPictureAndText) {
    struct Case {
        const char* language;
        int mission;
        const char* text;
    };
    for (const Case& c :
         {Case{"en", 4, "Use no more than 200 bullets in the entire mission"},
          Case{"ru", 4, "Потратьте не более 200 патронов за всю миссию"},
          Case{"en", 10, "Complete the level and stay alive"}, Case{"ru", 1, "Пройдите миссию за 4 хода"}}) {
        SCOPED_TRACE(std::string(c.language) + std::to_string(c.mission));
        EndOfMission m(c.language, c.mission, std::nullopt);
        ASSERT_TRUE(m.director);
        // Set on the director itself, so the panel's choice does not hang on what start-up made of
        // the stored number.
        m.director->inventoryCurrentMission = c.mission;
        m.director->showPanelBonusMission();
        EXPECT_TRUE(m.director->PanelBonusMission->activeSelf());
        EXPECT_EQ(m.director->PanelBonusMissionText->text, c.text);
        // Missions count from 1 and the pictures from 0, so mission 10 takes picture 9. at()
        // throws if the list is too short, where an index would read past its end.
        EXPECT_EQ(m.director->PanelBonusMissionImageReward->picture,
                  m.director->m_Sprites.at(static_cast<std::size_t>(c.mission - 1)));
    }
}

// Missions 1 and 5 start with the intro music; a failure must be heard: the failure track plays, and
// a completion has its own track too.
TEST(MissionEndTest, FailureChangesTheIntroMusicToItsOwnTrack) {
    for (int mission : {1, 5}) {
        SCOPED_TRACE(mission);
        EndOfMission m("en", mission, std::nullopt);
        ASSERT_TRUE(m.director);
        const std::vector<std::string>& music = m.director->music;
        // Entries 1, 2 and 3 are read below, so the list needs at least four.
        ASSERT_GE(music.size(), 4u);
        const std::string intro = music[1], completed = music[2], failed = music[3];
        // The three tracks must differ, otherwise the later check that the player has changed to
        // the failure track would hold even if nothing had changed.
        EXPECT_NE(completed, intro);
        EXPECT_NE(failed, intro);
        EXPECT_NE(failed, completed);
        // A name in the list proves little by itself; each one must also lead to a clip that the
        // audio system can find.
        for (const std::string& clip : {intro, completed, failed})
            EXPECT_TRUE(m.world.engine->audio().clip(clip)) << clip << " cannot be played";
        auto* player = m.director->object().getComponent<platform::AudioSource>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->clip, intro);
        m.director->gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
        m.world.steps(2);
        EXPECT_EQ(player->clip, failed);
        EXPECT_TRUE(player->isPlaying());
    }
}

// Presses a control of the scene by its name, as a tap on it would.
void press(testing_support::TestWorld& world, const char* name) {
    // Hidden controls are found too, so a test can press a button that has already left the screen
    // and see that nothing comes of it. A failed ASSERT returns from this helper but not from the
    // calling test, which carries on although marked as failed.
    platform::Ref<platform::SceneObject> o = world.scene().findIncludingInactive(name);
    ASSERT_TRUE(o) << name;
    auto* button = o->getComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

TEST(MissionEndTest, SharingPaysFiftyOncePerVisitInEveryStateByEveryWayIn) {
    struct Case {
        int mission;
        GameStatus state; // where the battle is when the player shares
        bool inShop;      // the shop is open beneath the choice
    };
    // The barrel states are here because a watched advert pays there with a look at a barrel,
    // while a share must pay money in every row. Rows with inShop check that the shop's own state
    // neither blocks the reward nor is lost through it.
    for (const Case& c : {Case{1, GameStatus::PLAYER_CHOOSING_PLANE_Continue, false},
                          Case{1, GameStatus::PLAYER_CHOOSING_PLANE_Continue, true},
                          Case{2, GameStatus::MISSION2_SEARCHING_BARRELS_Continue, false},
                          Case{2, GameStatus::MISSION2_SEARCHING_BARRELS_Continue, true},
                          Case{2, GameStatus::MISSION7_SEARCHING_BARRELS_Continue, false}}) {
        SCOPED_TRACE(std::string(battle::gameStatusName(c.state)) + (c.inShop ? " from the shop" : ""));
        // No advert network at all: the reward for sharing must not depend on one.
        EndOfMission m("ru", c.mission, std::nullopt);
        ASSERT_TRUE(m.director);
        m.director->gameStatus = c.state;
        if (c.inShop) {
            m.director->goToShop();
            m.world.steps(2);
            ASSERT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Continue);
        }
        const int moneyBefore = m.director->inventoryPlayerMoney;
        // The share sheet's answer arrives within the click, so the log, the button and the reward
        // panel are checked without running a step.
        press(m.world, "button_ShareLinkToGame");
        EXPECT_TRUE(m.world.log.contains("User Share link to Game result: Shared, selected app: headless"));
        EXPECT_FALSE(m.director->button_ShareLinkToGame->object().activeSelf());
        EXPECT_EQ(m.director->textShareLinkOrViewAd->text, "Хотите заработать финансы, посмотрев рекламу?");
        ASSERT_TRUE(m.director->panelShowRewardedMoney->activeSelf());
        press(m.world, "buttonRewardedMoneyTake");
        EXPECT_FALSE(m.director->panelShowRewardedMoney->activeSelf());
        EXPECT_EQ(m.director->inventoryPlayerMoney, moneyBefore + 50);
        EXPECT_EQ(m.world.store().getInt("playerMoney"), moneyBefore + 50);
        // The share is no barrel hint: the hint camera stays where it was.
        EXPECT_FALSE(m.world.engine->isInvoking(*m.director, "switchToVcam_Free_Camera"));

        // Every other way in, again and again: no second reward panel, no more money.
        for (int i = 0; i < 3; ++i) {
            // The hidden button and the director's method are both tried, three times over. Hiding
            // the button is thus not enough to pass: the director itself has to remember that this
            // visit's reward is spent.
            press(m.world, "button_ShareLinkToGame");
            m.director->shareLinkToGameWithFriends();
            EXPECT_FALSE(m.director->panelShowRewardedMoney->activeSelf());
        }
        EXPECT_EQ(m.director->inventoryPlayerMoney, moneyBefore + 50);
        EXPECT_EQ(m.director->gameStatus, c.inShop ? GameStatus::GO_TO_SHOP_Continue : c.state);
    }
}

// A share at a mission end: its reward panel holds the reload back until its button, as an
// advert's does, and then the next mission follows.
TEST(MissionEndTest, AShareAtTheMissionEndPaysAndThenTheSceneReloads) {
    EndOfMission m("en", 1);
    ASSERT_TRUE(m.director);
    m.failAndConfirm(); // 210, the mission-end advert on screen
    ASSERT_TRUE(m.cardShown());
    const int moneyBefore = m.director->inventoryPlayerMoney;
    press(m.world, "button_ShareLinkToGame");
    ASSERT_TRUE(m.director->panelShowRewardedMoney->activeSelf());
    // An advert closed early would otherwise reload at once. The open reward panel has to hold
    // that back, and the 3 s that follow are longer than the 2 s delay too.
    m.closeAdvertEarly(services::kGoogle);
    m.world.run(3.0);
    ASSERT_FALSE(m.reloaded()) << "the reward panel waits for its button";
    press(m.world, "buttonRewardedMoneyTake");
    EXPECT_EQ(m.world.store().getInt("playerMoney"), moneyBefore + 50);
    // The delay runs from the moment the money is taken: no reload at 1.9 s, and one by 2.2 s.
    m.world.run(1.9);
    EXPECT_FALSE(m.reloaded());
    m.world.run(0.3);
    EXPECT_TRUE(m.reloaded());
}

// The share button goes after a confirmed share; the question written in its place stays on screen.
TEST(MissionEndTest, AConfirmedShareKeepsTheNewQuestionOnScreen) {
    EndOfMission m("ru", 1, std::nullopt);
    ASSERT_TRUE(m.director);
    // The choice is on screen: the shop with its panel for too little money.
    m.director->panelShop->setActive(true);
    // The final check uses activeInHierarchy, which needs every parent to be on as well, so both
    // panels are opened by hand first. activeSelf alone would miss a question that disappears
    // together with the share button.
    platform::Ref<platform::SceneObject> noMoney = m.world.scene().findIncludingInactive("panelNoMoney");
    ASSERT_TRUE(noMoney);
    noMoney->setActive(true);
    m.director->shareLinkToGameWithFriends();
    EXPECT_TRUE(m.world.log.contains("User Share link to Game result: Shared, selected app: headless"));
    EXPECT_FALSE(m.director->button_ShareLinkToGame->object().activeSelf());
    EXPECT_EQ(m.director->textShareLinkOrViewAd->text, "Хотите заработать финансы, посмотрев рекламу?");
    EXPECT_TRUE(m.director->textShareLinkOrViewAd->object().activeInHierarchy())
        << "the new question stays on screen when the share button goes";
    EXPECT_TRUE(m.director->panelShowRewardedMoney->activeSelf());
}

TEST(MissionEndTest, AShareTheSheetDoesNotConfirmPaysNothingAndKeepsTheButton) {
    EndOfMission m("ru", 1, std::nullopt);
    ASSERT_TRUE(m.director);
    for (services::ShareResult r : {services::ShareResult::NotShared, services::ShareResult::Undetermined}) {
        // The callback is given the result code directly, as the share sheet would hand it over.
        // Neither answer may hide the button or use up the visit's one reward, which the confirmed
        // share below still has to earn.
        m.director->OnUserShareLinkToGameCallback(static_cast<int>(r), "");
        EXPECT_TRUE(m.director->button_ShareLinkToGame->object().activeSelf());
        EXPECT_FALSE(m.director->panelShowRewardedMoney->activeSelf());
    }
    // Still one reward to earn: the first confirmed share pays.
    const int moneyBefore = m.director->inventoryPlayerMoney;
    m.director->OnUserShareLinkToGameCallback(static_cast<int>(services::ShareResult::Shared), "mail");
    m.director->giveMoneyForReawardedAd();
    EXPECT_EQ(m.director->inventoryPlayerMoney, moneyBefore + 50);
}

TEST(MissionEndTest, AdvertRequestsCarryTheBuildsKeywordsAndTheBannersPlace) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        EndOfMission m(language, 1);
        ASSERT_TRUE(m.director);
        // Both simulators exist whichever language is set, so the banner of one network can be
        // checked in both rounds. The requests looked at are those made while the scene was
        // starting, within the fixture's first 0.5 s.
        const services::AdSimulator& google = *services::adSimulator(services::kGoogle);
        const services::AdSimulator& yandex = *services::adSimulator(services::kYandex);
        if (std::string(language) == "en") {
            // The whole list is compared, so the request must carry the build's keyword and
            // nothing besides.
            EXPECT_EQ(google.lastRequest(services::AdKind::Rewarded).keywords,
                      std::vector<std::string>{services::buildConfig().rewardedKeyword});
            EXPECT_EQ(google.lastRequest(services::AdKind::Interstitial).keywords,
                      std::vector<std::string>{services::buildConfig().interstitialKeyword});
        } else {
            EXPECT_TRUE(yandex.lastRequest(services::AdKind::Rewarded).keywords.empty());
        }
        EXPECT_EQ(services::bannerLayoutText(yandex.bannerLayout()), "flexible 320x50 at bottom-left");
    }
}

TEST(MissionEndTest, ClickedAdvertsRunTheirHandlersAndTheReturnResumesTheBattle) {
    const auto registryEnabled = [] { return frontend::AudioManager::instance()->enabled(); };
    {
        // The inner block ends this fixture, and so removes its simulator, before the next one
        // installs another.
        EndOfMission m("en", 1, AdProfile::Click);
        ASSERT_TRUE(m.director);
        // The comma operator runs the request first and then yields whether the card is up, which
        // puts both into one assertion.
        ASSERT_TRUE((m.director->ShowRewardedAd(), m.cardShown()));
        m.world.run(0.6); // the viewer clicks half-way through the 1 s countdown
        EXPECT_TRUE(m.world.log.contains("Rewarded ad was clicked."));
    }
    EndOfMission m("ru", 1, AdProfile::Click);
    ASSERT_TRUE(m.director);
    m.director->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Continue;
    ASSERT_TRUE((m.director->ShowRewardedAd(), m.cardShown()));
    // Paused by hand, so that sound being on again at the end is a change made by the return and
    // not the state it was in all along.
    m.director->pauseGame(); // as the battle may be while the advert shows
    // The click comes at 0.5 s and the viewer stays away for 0.2 s, until 0.7 s. At 0.6 s the test
    // looks into the absence; the next 0.2 s reaches 0.8 s, when the viewer is back.
    m.world.run(0.6);
    EXPECT_TRUE(m.world.log.contains("YANDEX AD: RewardedAdYandex_OnLeftApplication invoked, EventArgs: "));
    EXPECT_FALSE(m.world.log.contains("YANDEX AD: OnReturnedToApplication invoked"));
    EXPECT_FALSE(registryEnabled());
    m.world.run(0.2); // back from the advertiser's page 0.2 s later, before the reward
    EXPECT_TRUE(m.world.log.contains("YANDEX AD: OnReturnedToApplication invoked"));
    EXPECT_FALSE(m.world.log.contains("YANDEX AD: OnRewarded invoked"));
    EXPECT_TRUE(registryEnabled());
}

TEST(MissionEndTest, LevelMenuFreezesTheGameAndRestartReloads) {
    EndOfMission m("en", 1, std::nullopt);
    ASSERT_TRUE(m.director);
    auto* menu = m.world.scene().findObjectOfType<battle::LevelMenuUIHandler>();
    ASSERT_NE(menu, nullptr);
    menu->openLevelMenu();
    EXPECT_EQ(m.world.engine->time().timeScale, 0.0f);
    ASSERT_TRUE(m.world.scene().find("panelLevelMenu"));
    // Opening and dismissing the quit question must not ask the engine to quit.
    menu->openQuitConfirm();
    menu->closeQuitConfirm();
    EXPECT_FALSE(m.world.engine->quitRequested());
    menu->closeLevelMenu();
    EXPECT_EQ(m.world.engine->time().timeScale, 1.0f);
    // Opened again so that the restart begins from frozen time. The time scale belongs to the
    // engine and outlives the scene, so the restart has to set it back to 1 or the new attempt
    // would stand still.
    menu->openLevelMenu();
    menu->ReastartMission();
    m.world.run(0.05);
    EXPECT_TRUE(m.reloaded());
    EXPECT_EQ(m.world.engine->time().timeScale, 1.0f); // the new attempt is not frozen
}

} // namespace

namespace {

// The out-of-ammunition panel leads to the shop or back to the turn; the rank prompt's button opens
// the rank panel, whose button closes both and lets the game run; the failure panel's Menu button
// goes to the main menu.
TEST(MissionEndTest, SmallPanelsButtonsReachWhatTheySay) {
    EndOfMission m("en", 1, std::nullopt);
    ASSERT_TRUE(m.director);
    const auto press = [&](const char* name) {
        // Unlike the press helper above, which this lambda hides, find must come up with a button
        // that is on screen. Each press thus also proves that the panel before it has really
        // opened.
        platform::Ref<platform::SceneObject> o = m.world.scene().find(name);
        ASSERT_TRUE(o) << name << " is not on screen";
        o->getComponent<platform::Button>()->click();
    };
    m.director->panelNoAmmo->setActive(true);
    press("buttonNoAmmoCancel");
    EXPECT_FALSE(m.director->panelNoAmmo->activeSelf());
    m.director->panelNoAmmo->setActive(true);
    press("buttonNoAmmoShop");
    EXPECT_FALSE(m.director->panelNoAmmo->activeSelf());
    EXPECT_TRUE(m.director->panelShop->activeSelf());
    // No step has run since the press, so the state is still the shop's Begin. The exit that
    // follows must therefore also work before the shop has settled in Continue.
    EXPECT_EQ(m.director->gameStatus, GameStatus::GO_TO_SHOP_Begin);
    press("buttonShopExit");
    EXPECT_FALSE(m.director->panelShop->activeSelf());

    // The game is paused before the rank prompt, so that the last button has a pause to lift and
    // the time scale of 1 below means something.
    m.director->pauseFullGame();
    m.director->panelShowNewRankPromt->setActive(true);
    press("buttonNewRankView");
    EXPECT_FALSE(m.director->panelShowNewRankPromt->activeSelf());
    EXPECT_TRUE(m.director->playerNewRankText->object().activeInHierarchy()) << "the new title is on screen";
    press("buttonNewRankOk");
    EXPECT_FALSE(m.director->playerNewRankText->object().activeInHierarchy());
    EXPECT_EQ(m.world.engine->time().timeScale, 1.0f);

    m.director->panelMissionFailed->setActive(true);
    press("panelMissionFailed_buttonMenu");
    m.world.run(0.05);
    // Here reloaded() means that the battle scene is gone. The scene in its place must be the
    // first of the build list, which is the main menu.
    EXPECT_TRUE(m.reloaded());
    EXPECT_EQ(m.world.engine->activeSceneName(), m.world.engine->buildList().front());
}

} // namespace

TEST(MissionEndTest, AClosedInterstitialResumesTheBattleUnlessTheShopHoldsIt) {
    struct Case {
        const char* language;
        const char* network;
        const char* closedLine;
        bool underShop;
    };
    for (const Case& c :
         {Case{"ru", services::kYandex, "YANDEX AD: OnInterstitialDismissed invoked", false},
          Case{"en", services::kGoogle, "Interstitial ad full screen content closed.", false},
          Case{"ru", services::kYandex, "YANDEX AD: OnInterstitialDismissed invoked", true},
          Case{"en", services::kGoogle, "Interstitial ad full screen content closed.", true}}) {
        SCOPED_TRACE(std::string(c.network) + (c.underShop ? " under the shop" : ""));
        EndOfMission m(c.language, 1);
        ASSERT_TRUE(m.director);
        // The shop rows get the state alone, without goToShop, so the one interstitial on screen
        // is the one asked for here.
        m.director->gameStatus =
            c.underShop ? GameStatus::GO_TO_SHOP_Continue : GameStatus::PLAYER_CHOOSING_PLANE_Continue;
        m.director->ShowInterstitial();
        ASSERT_TRUE(m.cardShown());
        // Paused after the card is up, so the closing handler has something to undo. With the shop
        // open the pause belongs to the shop and has to stay, hence the expected value of
        // !underShop.
        m.director->pauseGame();
        m.closeAdvertEarly(c.network);
        m.world.run(0.5);
        EXPECT_TRUE(m.world.log.contains(c.closedLine));
        EXPECT_EQ(frontend::AudioManager::instance()->enabled(), !c.underShop);
        // The next interstitial is asked for at once, so the one after can show.
        m.world.run(0.5);
        // By now 1 s has passed since the card closed, while a load takes 0.1 s. If nothing had
        // been requested on closing, the slot would still be empty.
        EXPECT_TRUE(services::adNetwork(c.network).isLoaded(services::AdKind::Interstitial));
    }
}
