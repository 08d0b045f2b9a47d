#include "services/AdSimulator.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "services/AdNetwork.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using services::AdEventType;
using services::AdKind;
using services::AdProfile;

namespace {

// The simulator on a bare engine, with every event it sends written down as "Network kind type".
struct Simulated {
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
        previous = services::setAdEventRouter(
            [this](platform::Engine&, const std::string& network, const services::AdEvent& e) {
                events.push_back(network + " " + std::string(services::adKindName(e.kind)) + " " +
                                 std::string(services::adEventTypeName(e.type)));
            });
    }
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

TEST(AdSimulatorTest, LoadOutcomeFollowsTheProfile) {
    struct Case {
        AdProfile profile;
        bool loadedAfterOneSecond;
        bool loadedAfterFourSeconds;
        const char* event; // the one event of the rewarded load
    };
    for (const Case& c :
         {Case{AdProfile::Fill, true, true, "loaded"},
          Case{AdProfile::NoFill, false, false, "failed to load"},
          Case{AdProfile::FailLoad, false, false, "failed to load"},
          Case{AdProfile::Slow, false, true, "loaded"}, Case{AdProfile::FailShow, true, true, "loaded"}}) {
        SCOPED_TRACE(std::string(services::adProfileName(c.profile)));
        Simulated sim(c.profile);
        for (const char* name : {services::kYandex, services::kGoogle}) {
            sim.net(name).requestRewarded("unit-r");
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
        const std::vector<std::string> expected{std::string("Yandex rewarded ") + c.event,
                                                std::string("Google rewarded ") + c.event};
        EXPECT_EQ(sim.events, expected);
    }
}

TEST(AdSimulatorTest, WatchedAdvertRewardsBeforeItClosesOnRealTime) {
    Simulated sim(AdProfile::Fill);
    sim.net(services::kYandex).requestRewarded("unit-r");
    sim.world.run(1.0);
    sim.events.clear();
    ASSERT_TRUE(sim.net(services::kYandex).show(AdKind::Rewarded));
    EXPECT_TRUE(sim.cardShown());
    EXPECT_FALSE(sim.net(services::kYandex).isLoaded(AdKind::Rewarded)); // shown once
    EXPECT_EQ(sim.events, (std::vector<std::string>{"Yandex rewarded shown", "Yandex rewarded impression"}));
    // The game stands still under the card; the card runs on real time.
    sim.world.engine->time().timeScale = 0.0f;
    sim.world.run(1.9);
    EXPECT_EQ(sim.events.size(), 2u);
    sim.world.run(0.2);
    ASSERT_EQ(sim.events.size(), 3u);
    EXPECT_EQ(sim.events.back(), "Yandex rewarded rewarded");
    EXPECT_TRUE(sim.world.scene().find(services::kAdvertCardRewardName)); // "reward earned"
    sim.world.run(0.6);
    EXPECT_EQ(sim.events.back(), "Yandex rewarded dismissed");
    EXPECT_FALSE(sim.cardShown());
}

TEST(AdSimulatorTest, ClosedEarlyReportsOnlyTheClose) {
    for (const char* name : {services::kYandex, services::kGoogle}) {
        SCOPED_TRACE(name);
        Simulated sim(AdProfile::Fill);
        sim.net(name).requestRewarded("unit-r");
        sim.world.run(1.0);
        ASSERT_TRUE(sim.net(name).show(AdKind::Rewarded));
        sim.world.run(0.5);
        sim.events.clear();
        services::adSimulator(name)->closeCard();
        sim.world.run(3.0);
        EXPECT_EQ(sim.events, std::vector<std::string>{std::string(name) + " rewarded dismissed"});
        sim.world.run(0.1);
        EXPECT_FALSE(sim.cardShown());
    }
}

TEST(AdSimulatorTest, FailShowReportsTheFailureWithoutACard) {
    Simulated sim(AdProfile::FailShow);
    sim.net(services::kGoogle).requestInterstitial("unit-i");
    sim.world.run(1.0);
    sim.events.clear();
    EXPECT_TRUE(sim.net(services::kGoogle).show(AdKind::Interstitial));
    sim.world.run(0.1);
    EXPECT_FALSE(sim.cardShown());
    EXPECT_EQ(sim.events, std::vector<std::string>{"Google interstitial failed to show"});
}

TEST(AdSimulatorTest, DestroyedWhileLoadingReportsNothing) {
    Simulated sim(AdProfile::Fill);
    sim.net(services::kYandex).requestInterstitial("unit-i");
    sim.net(services::kYandex).destroy(AdKind::Interstitial);
    EXPECT_FALSE(sim.net(services::kYandex).exists(AdKind::Interstitial));
    sim.world.run(1.0);
    EXPECT_TRUE(sim.events.empty());
    EXPECT_FALSE(sim.net(services::kYandex).show(AdKind::Interstitial));
}

TEST(AdSimulatorTest, ProfilesParseByName) {
    for (AdProfile p :
         {AdProfile::Fill, AdProfile::NoFill, AdProfile::Slow, AdProfile::FailShow, AdProfile::FailLoad}) {
        AdProfile parsed{};
        EXPECT_TRUE(services::parseAdProfile(services::adProfileName(p), parsed));
        EXPECT_EQ(parsed, p);
    }
    AdProfile parsed{};
    EXPECT_FALSE(services::parseAdProfile("sometimes", parsed));
}

} // namespace
