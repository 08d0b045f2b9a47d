// The input script's advert event: what a person does with the advert card, through the same
// pointer path a press takes.

#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "services/AdSimulator.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Covers three ways a line can go: an accepted word, a string that is not one of the two words,
// and a value that is not a string at all. The last two give different messages.
TEST(AdvertScriptTest, OnlyWatchOrCloseParse) {
    struct Case {
        const char* line;
        const char* error; // empty: parses
    };
    for (const Case& c :
         {Case{R"({"t": 1, "advert": "watch"})", ""}, Case{R"({"t": 1, "advert": "close"})", ""},
          Case{R"({"t": 1, "advert": "skip"})", R"("advert" is "watch" or "close")"},
          Case{R"({"t": 1, "advert": 3})", R"("advert" must name an object)"}}) {
        SCOPED_TRACE(c.line);
        host::InputScript script;
        std::string error;
        // An empty error column stands for a line that parses, so the expected result is simply
        // whether that column is empty.
        EXPECT_EQ(host::InputScript::parse(c.line, "ads.jsonl", script, error), std::string(c.error).empty());
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(AdvertScriptTest, CloseClicksTheCardsCloseControl) {
    testing_support::TestWorld world;
    services::AdSimulatorSettings s;
    s.loadSeconds = 0.1;
    services::installAdSimulator(*world.engine, s);
    int dismissed = 0;
    // The lambda refers to a local counter, so the old router is put back at the end of the test,
    // before the counter goes out of scope.
    auto previous =
        services::setAdEventRouter([&](platform::Engine&, const std::string&, const services::AdEvent& e) {
            dismissed += e.type == services::AdEventType::Dismissed;
        });
    host::InputScript script;
    std::string error;
    ASSERT_TRUE(host::InputScript::parse(R"({"t": 0, "advert": "close"})", "ads.jsonl", script, error));
    // No card yet: the event is an error with its line.
    {
        // Works on a copy, so the failed attempt leaves the event in the original script for the
        // second half of the test.
        host::InputScript early = script;
        EXPECT_FALSE(early.beforeFrame(*world.engine, error));
        EXPECT_NE(error.find("ads.jsonl:1: no advert on screen to close"), std::string::npos) << error;
    }
    // The loop condition and the final check both read this string, so the expected error from
    // above must not stay in it.
    error.clear();
    services::adNetwork(services::kYandex).requestRewarded("unit", {});
    world.run(0.5);
    ASSERT_TRUE(services::adNetwork(services::kYandex).show(services::AdKind::Rewarded));
    // The press is played over frames like a person's, so the engine needs a few of them to turn
    // it into a click. The loop ends at the first error, which the check below then prints.
    for (int i = 0; i < 5 && error.empty(); ++i) {
        if (!script.beforeFrame(*world.engine, error))
            break;
        world.engine->frame(1.0 / 60);
    }
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(services::adSimulator(services::kYandex)->cardOnScreen());
    services::setAdEventRouter(previous);
    services::removeAdSimulator();
}

} // namespace
