// The prelude on the real scene: its language, the time scale it restores, its three pages in
// order through the animator's two states, and the last button going through the loading scene.

#include "frontend/Loader.h"
#include "frontend/PreludeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads the Prelude scene into a test world, clicks its buttons and checks what is on screen after
// short runs of simulated time. The loader's static state is reset before and after each test, so
// a load target left by one does not reach the next. Each test starts with open(), because the
// helpers search whatever scene the world currently holds.
class PreludeTest : public ::testing::Test {
protected:
    PreludeTest() { frontend::Loader::reset(); }
    ~PreludeTest() override { frontend::Loader::reset(); }

    frontend::PreludeManager& open(const std::string& language) {
        world.engine->device().setSystemLanguage(language);
        // Starting away from 1 means the 1.0 checked later has to come from the load.
        world.engine->time().timeScale = 0.2f; // as the menu leaves it
        std::vector<std::string> errors;
        EXPECT_TRUE(world.engine->loadSceneNow("Prelude", errors)) << (errors.empty() ? "" : errors[0]);
        world.run(0.05);
        return *world.scene().findObjectOfType<frontend::PreludeManager>();
    }
    bool shown(std::string_view name) {
        auto o = world.scene().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    // The assertion returns from this helper only, so after a missing button the calling test
    // still goes on.
    void clickNext(int page) {
        auto button = world.scene().find("buttonNext" + std::to_string(page) + "Button");
        ASSERT_TRUE(button) << "page " << page << "'s button is not on screen";
        button->getComponent<platform::Button>()->click();
    }

    testing_support::TestWorld world;
};

TEST_F(PreludeTest, ThreePagesInOrderThenTheBattleThroughLoading) {
    frontend::PreludeManager& prelude = open("en");
    EXPECT_FLOAT_EQ(world.engine->time().timeScale, 1.0f);
    EXPECT_TRUE(shown("page1"));
    EXPECT_FALSE(shown("page2"));

    clickNext(1);
    world.run(0.1);
    EXPECT_FALSE(shown("page1"));
    EXPECT_TRUE(shown("page2"));
    // Page 2 is already active 0.1 s after the click; the 1.3 s run below gives its button time to
    // appear before clickNext(2) needs it.
    EXPECT_FALSE(shown("buttonNext2Button")) << "the next button waits for its page to come in";
    world.run(1.3);
    clickNext(2);
    world.run(1.3);
    EXPECT_FALSE(shown("page2"));
    EXPECT_TRUE(shown("page3"));
    EXPECT_EQ(prelude.introText3->text.substr(0, 20), "It's time to stop th");

    clickNext(3);
    world.run(0.05);
    EXPECT_EQ(world.engine->activeSceneName(), "Loading");
    EXPECT_EQ(frontend::Loader::shownProgressReport().back()["target"], "Level1");
}

TEST_F(PreludeTest, EnglishDevicesGetEnglishTextsAndRussianOnesKeepTheAuthoredRussian) {
    frontend::PreludeManager& english = open("en");
    EXPECT_EQ(english.gameLanguage, frontend::GameLanguage::ENG);
    EXPECT_EQ(english.buttonNext1->text, "Next");
    EXPECT_EQ(english.introText2->text.substr(0, 10), "His troops");

    frontend::PreludeManager& russian = open("be");
    EXPECT_EQ(russian.gameLanguage, frontend::GameLanguage::RUS);
    EXPECT_EQ(russian.buttonNext3->text, "Далее");
    // rfind from position 0 can match only at the start, so 0 means a prefix, with no need to
    // count the bytes of Cyrillic letters.
    EXPECT_EQ(russian.introText1->text.rfind("Безумный", 0), 0u);
}

} // namespace
