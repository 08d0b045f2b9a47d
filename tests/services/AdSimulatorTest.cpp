/*
 * Drives the simulated Yandex and Google adverts on a test engine and compares the events they
 * send with exact lists of text. A Simulated installs the simulator with short timings and a
 * router that appends each event to a list; a test then requests an advert, advances the world
 * with run, shows the advert and reads the list. Tests that care about what follows the load clear
 * the list first, so that the load's own event does not get in the way. The simulator and the
 * router are set through free functions, outside the fixture, so its destructor has to undo both
 * before the next case installs its own.
 */
#include "services/AdSimulator.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdNetwork.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using services::AdEventType;
using services::AdKind;
using services::AdProfile;

namespace {

// The simulator on a bare engine, with every event it sends written down as "Network kind type".
struct Simulated {
    // The timings are set far enough apart for a run to land clearly between two moments. Running
    // 1.0 s covers init and load even when they add up (0.1 + 0.5 = 0.6) but not the slow load,
    // which is done by 4.0 s (0.1 + 3.0 = 3.1).
    explicit Simulated(AdProfile profile) {
        services::AdSimulatorSettings s;
        s.profile = profile;
        s.initSeconds = 0.1;
        s.loadSeconds = 0.5;
        s.slowLoadSeconds = 3.0;
        s.rewardedWatchSeconds = 2.0;
        s.interstitialWatchSeconds = 1.0;
        s.rewardMomentSeconds = 0.5;
        services::installAdSimulator(*world.engine, s);
        // The call hands back the router that was in place, kept for the destructor. The lambda
        // writes into this object's list, so a Simulated must stay where it was built and must be
        // out of the router's slot before it is destroyed.
        previous = services::setAdEventRouter(
            [this](platform::Engine&, const std::string& network, const services::AdEvent& e) {
                events.push_back(network + " " + std::string(services::adKindName(e.kind)) + " " +
                                 std::string(services::adEventTypeName(e.type)));
            });
    }
    // The body runs before the members are destroyed: the router stops pointing at the event list,
    // and the simulator is removed while the engine it was installed on still exists.
    ~Simulated() {
        services::setAdEventRouter(previous);
        services::removeAdSimulator();
    }
    services::AdNetwork& net(const char* name) { return services::adNetwork(name); }
    bool cardShown() { return static_cast<bool>(world.scene().find(services::kAdvertCardName)); }

    testing_support::TestWorld world;
    services::AdEventRouter previous;
    std::vector<std::string> events;
};

// Both networks load in the same world, so each profile is checked for both at once. FailShow
// loads just like Fill, because that profile's failure belongs to the show and not to the load.
TEST(AdSimulatorTest, LoadOutcomeFollowsTheProfile) {
    struct Case {
        AdProfile profile;
        bool loadedAfterOneSecond;
        bool loadedAfterFourSeconds;
        const char* event; // the one event of the rewarded load
    };
    // Slow is the row that needs both time columns: at 1.0 s its 3.0 s load is still running, at
    // 4.0 s it has finished.
    for (const Case& c :
         {Case{AdProfile::Fill, true, true, "loaded"},
          Case{AdProfile::NoFill, false, false, "failed to load"},
          Case{AdProfile::FailLoad, false, false, "failed to load"},
          Case{AdProfile::Slow, false, true, "loaded"}, Case{AdProfile::FailShow, true, true, "loaded"}}) {
        SCOPED_TRACE(std::string(services::adProfileName(c.profile)));
        Simulated sim(c.profile);
        for (const char* name : {services::kYandex, services::kGoogle}) {
            sim.net(name).requestRewarded("unit-r", {});
            // A Yandex advert exists from its request on, a Google one only once it has loaded.
            EXPECT_EQ(sim.net(name).exists(AdKind::Rewarded), std::string(name) == services::kYandex);
            EXPECT_FALSE(sim.net(name).isLoaded(AdKind::Rewarded));
        }
        sim.world.run(1.0);
        for (const char* name : {services::kYandex, services::kGoogle})
            EXPECT_EQ(sim.net(name).isLoaded(AdKind::Rewarded), c.loadedAfterOneSecond) << name;
        sim.world.run(3.0);
        for (const char* name : {services::kYandex, services::kGoogle})
            EXPECT_EQ(sim.net(name).isLoaded(AdKind::Rewarded), c.loadedAfterFourSeconds) << name;
        // Yandex comes first because it was requested first and both loads take equally long.
        // Comparing the whole list also proves that a failed load sends its event once and does
        // not report again during the four seconds.
        const std::vector<std::string> expected{std::string("Yandex rewarded ") + c.event,
                                                std::string("Google rewarded ") + c.event};
        EXPECT_EQ(sim.events, expected);
    }
}

// Follows one rewarded advert from show to close. The reward has to arrive when the countdown ends
// and before the dismissal, since the card stays up for the reward moment in between.
TEST(AdSimulatorTest, WatchedAdvertRewardsBeforeItClosesOnRealTime) {
    Simulated sim(AdProfile::Fill);
    sim.net(services::kYandex).requestRewarded("unit-r", {});
    sim.world.run(1.0);
    // Drops the load's event, so that the sizes checked below count from the show.
    sim.events.clear();
    ASSERT_TRUE(sim.net(services::kYandex).show(AdKind::Rewarded));
    EXPECT_TRUE(sim.cardShown());
    EXPECT_FALSE(sim.net(services::kYandex).isLoaded(AdKind::Rewarded)); // shown once
    EXPECT_EQ(sim.events, (std::vector<std::string>{"Yandex rewarded shown", "Yandex rewarded impression"}));
    // The game stands still under the card; the card runs on real time.
    sim.world.engine->time().timeScale = 0.0f;
    // 1.9 s is just short of the 2.0 s countdown, so the list still holds the two events of the
    // show. With the time scale at zero, a countdown on game time would never get past this point.
    sim.world.run(1.9);
    EXPECT_EQ(sim.events.size(), 2u);
    // Now 2.1 s since the show: the countdown has ended and the reward is reported, but the card
    // is still up.
    sim.world.run(0.2);
    ASSERT_EQ(sim.events.size(), 3u);
    EXPECT_EQ(sim.events.back(), "Yandex rewarded rewarded");
    EXPECT_TRUE(sim.world.scene().find(services::kAdvertCardRewardName)); // "reward earned"
    // Now 2.7 s, past the 2.5 s at which the countdown (2.0) and the reward moment (0.5) are both
    // over, so the card closes by itself.
    sim.world.run(0.6);
    EXPECT_EQ(sim.events.back(), "Yandex rewarded dismissed");
    EXPECT_FALSE(sim.cardShown());
}

// Closing during the countdown must give no reward, neither at once nor later, and must send a
// single dismissal.
TEST(AdSimulatorTest, ClosedEarlyReportsOnlyTheClose) {
    for (const char* name : {services::kYandex, services::kGoogle}) {
        SCOPED_TRACE(name);
        Simulated sim(AdProfile::Fill);
        sim.net(name).requestRewarded("unit-r", {});
        sim.world.run(1.0);
        ASSERT_TRUE(sim.net(name).show(AdKind::Rewarded));
        // A quarter of the 2.0 s countdown, so the reward has not been earned yet.
        sim.world.run(0.5);
        sim.events.clear();
        services::adSimulator(name)->closeCard();
        // Longer than the whole countdown and reward moment together (2.5 s). A countdown that
        // went on after the close would add a reward or a second dismissal to the list.
        sim.world.run(3.0);
        EXPECT_EQ(sim.events, std::vector<std::string>{std::string(name) + " rewarded dismissed"});
        sim.world.run(0.1);
        EXPECT_FALSE(sim.cardShown());
    }
}

// The result of show and the outcome of the show are two different things: show answers true
// because a loaded advert was there to start, and the failure arrives as an event. Callers
// therefore have to wait for the event and not rely on the return value.
TEST(AdSimulatorTest, FailShowReportsTheFailureWithoutACard) {
    Simulated sim(AdProfile::FailShow);
    sim.net(services::kGoogle).requestInterstitial("unit-i", {});
    sim.world.run(1.0);
    sim.events.clear();
    EXPECT_TRUE(sim.net(services::kGoogle).show(AdKind::Interstitial));
    sim.world.run(0.1);
    EXPECT_FALSE(sim.cardShown());
    EXPECT_EQ(sim.events, std::vector<std::string>{"Google interstitial failed to show"});
}

// Destroying an advert must also drop its pending load. The 1.0 s run outlasts the 0.5 s load, so
// a load that was still alive would have reported by then.
TEST(AdSimulatorTest, DestroyedWhileLoadingReportsNothing) {
    Simulated sim(AdProfile::Fill);
    sim.net(services::kYandex).requestInterstitial("unit-i", {});
    sim.net(services::kYandex).destroy(AdKind::Interstitial);
    EXPECT_FALSE(sim.net(services::kYandex).exists(AdKind::Interstitial));
    sim.world.run(1.0);
    EXPECT_TRUE(sim.events.empty());
    // With no advert left, show answers false, unlike the failing show above, which had a loaded
    // advert to start with.
    EXPECT_FALSE(sim.net(services::kYandex).show(AdKind::Interstitial));
}

// Parsing is checked as the reverse of adProfileName, so renaming a profile needs no change here
// as long as both functions agree.
TEST(AdSimulatorTest, ProfilesParseByName) {
    for (AdProfile p :
         {AdProfile::Fill, AdProfile::NoFill, AdProfile::Slow, AdProfile::FailShow, AdProfile::FailLoad}) {
        AdProfile parsed{};
        EXPECT_TRUE(services::parseAdProfile(services::adProfileName(p), parsed));
        EXPECT_EQ(parsed, p);
    }
    AdProfile parsed{};
    // An unknown name is reported through the return value, so callers must check it before they
    // use the parsed profile.
    EXPECT_FALSE(services::parseAdProfile("sometimes", parsed));
}

// Yandex serves the Russian devices and Google the others: each card speaks its players' language.
TEST(AdSimulatorTest, EachNetworksCardSpeaksTheLanguageOfThePlayersItServes) {
    struct Case {
        const char* network;
        const char* title;
        const char* reward;
    };
    for (const Case& c : {Case{services::kYandex, "Реклама Yandex: с вознаграждением", "Награда получена!"},
                          Case{services::kGoogle, "Google rewarded advert", "Reward earned!"}}) {
        SCOPED_TRACE(c.network);
        Simulated sim(AdProfile::Fill);
        sim.net(c.network).requestRewarded("unit-r", {});
        sim.world.run(1.0);
        ASSERT_TRUE(sim.net(c.network).show(AdKind::Rewarded));
        // Gives a marker text when the object or its label is missing, so that the comparison
        // fails with a readable message instead of following a null pointer.
        const auto text = [&](const char* name) {
            // The reward label is read right after the show, long before the countdown has ended,
            // so the search has to take in inactive objects too.
            const platform::Ref<platform::SceneObject> o = sim.world.scene().findIncludingInactive(name);
            const auto* t = o ? o->getComponent<platform::Text>() : nullptr;
            return t ? t->text : std::string("<no label>");
        };
        EXPECT_EQ(text("AdvertCardNetwork"), c.title);
        EXPECT_EQ(text(services::kAdvertCardRewardName), c.reward);
    }
}

} // namespace

// The event lists show how the networks differ: for Yandex a click is followed by leaving the
// application and returning to it, for Google the click stands alone. Both advert kinds are run
// because their countdowns differ, and the moment of the click with them.
TEST(AdSimulatorTest, ClickProfileReportsTheClickAndYandexViewerLeavesAndComesBack) {
    struct Case {
        const char* network;
        AdKind kind;
        std::vector<std::string> afterClick; // the events the click sends, in order
    };
    for (const Case& c : {Case{services::kYandex,
                               AdKind::Rewarded,
                               {"Yandex rewarded clicked", "Yandex rewarded left application",
                                "Yandex rewarded returned to application"}},
                          Case{services::kYandex,
                               AdKind::Interstitial,
                               {"Yandex interstitial clicked", "Yandex interstitial left application",
                                "Yandex interstitial returned to application"}},
                          Case{services::kGoogle, AdKind::Rewarded, {"Google rewarded clicked"}},
                          Case{services::kGoogle, AdKind::Interstitial, {"Google interstitial clicked"}}}) {
        SCOPED_TRACE(std::string(c.network) + " " + std::string(services::adKindName(c.kind)));
        Simulated sim(AdProfile::Click);
        if (c.kind == AdKind::Rewarded)
            sim.net(c.network).requestRewarded("unit-r", {});
        else
            sim.net(c.network).requestInterstitial("unit-i", {});
        sim.world.run(1.0);
        ASSERT_TRUE(sim.net(c.network).show(c.kind));
        sim.events.clear();
        // Half-way through the countdown (2 s rewarded, 1 s interstitial) the viewer clicks; the
        // Yandex viewer is back 1 s later.
        const double watch = c.kind == AdKind::Rewarded ? 2.0 : 1.0;
        // Stops 0.1 s before the click: at 0.9 s for a rewarded advert, at 0.4 s for an
        // interstitial. The next run of 0.2 s goes to 1.1 s or 0.6 s and so crosses the click at
        // 1.0 s or 0.5 s.
        sim.world.run(watch * 0.5 - 0.1);
        EXPECT_TRUE(sim.events.empty());
        sim.world.run(0.2);
        // This has to be an ASSERT, because calling front on an empty list is undefined.
        ASSERT_FALSE(sim.events.empty());
        EXPECT_EQ(sim.events.front(), c.afterClick.front());
        // Long enough for the Yandex viewer's return and for the end of the card, whichever comes
        // last.
        sim.world.run(3.0);
        std::vector<std::string> clickEvents;
        // Keeps the click, the leaving and the return, in the order they were sent. The reward and
        // the dismissal are left out, so the expected lists do not depend on where those fall
        // among the click's events.
        for (const std::string& e : sim.events)
            if (e.find("click") != std::string::npos || e.find("application") != std::string::npos)
                clickEvents.push_back(e);
        EXPECT_EQ(clickEvents, c.afterClick);
        const std::string dismissed =
            std::string(c.network) + " " + std::string(services::adKindName(c.kind)) + " dismissed";
        // A click must not keep the card from ending: the dismissal is still sent, at whatever
        // place in the list.
        EXPECT_NE(std::find(sim.events.begin(), sim.events.end(), dismissed), sim.events.end());
    }
}

TEST(AdSimulatorTest, ACardClickCountsOnceAndOnlyWhileTheCardShows) {
    Simulated sim(AdProfile::Fill);
    sim.net(services::kGoogle).requestRewarded("unit-r", {});
    sim.world.run(1.0);
    // A click with no card up must not be remembered: the card shown next still has its one click
    // to report.
    services::adSimulator(services::kGoogle)->clickCard(); // nothing on screen
    ASSERT_TRUE(sim.net(services::kGoogle).show(AdKind::Rewarded));
    sim.events.clear();
    // The whole body of the card is a button, so the clicks below take the route of a real press
    // on the card and not the simulator's own clickCard.
    auto body = sim.world.scene().find(services::kAdvertCardBodyName);
    ASSERT_TRUE(body);
    auto* button = body->getComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    button->click();
    EXPECT_EQ(sim.events, std::vector<std::string>{"Google rewarded clicked"});
}

// What the game passes in with a request must come out unchanged in three places: the simulator's
// record, the log line and, once the advert has loaded, the response text.
TEST(AdSimulatorTest, RequestsKeepTheirKeywordsAndTheBannerItsLayout) {
    Simulated sim(AdProfile::Fill);
    services::AdNetwork& google = sim.net(services::kGoogle);
    // A keyword may contain spaces and stays one entry; the interstitial's two keywords stay two
    // and are joined with a comma in the log.
    google.requestRewarded("unit-r", services::AdRequest{{"air war game"}});
    google.requestInterstitial("unit-i", services::AdRequest{{"planes", "turns"}});
    services::BannerLayout layout;
    layout.width = 468;
    layout.height = 60;
    layout.flexible = false;
    layout.position = services::BannerPosition::TopRight;
    sim.net(services::kYandex).requestBanner("unit-b", layout, {});
    const services::AdSimulator& g = *services::adSimulator(services::kGoogle);
    EXPECT_EQ(g.lastRequest(AdKind::Rewarded).keywords, std::vector<std::string>{"air war game"});
    EXPECT_EQ(g.lastRequest(AdKind::Interstitial).keywords, (std::vector<std::string>{"planes", "turns"}));
    const services::BannerLayout& banner = services::adSimulator(services::kYandex)->bannerLayout();
    EXPECT_EQ(services::bannerLayoutText(banner), "468x60 at top-right");
    EXPECT_TRUE(
        sim.world.log.contains("ADS: Google interstitial requested (unit unit-i, keywords planes, turns)"));
    EXPECT_TRUE(sim.world.log.contains("ADS: Yandex banner requested (unit unit-b, 468x60 at top-right)"));
    // Lets the load finish before the response text is read.
    sim.world.run(1.0);
    EXPECT_NE(google.responseInfo(AdKind::Rewarded).find("keywords: air war game"), std::string::npos);
}
