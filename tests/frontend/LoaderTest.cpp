// The loader: Load shows the loading scene at once, the loading scene's first frame hands it the
// work, the background load starts a frame later and the bar follows its real progress to full;
// a target that cannot be loaded sends the player back to the menu instead of leaving the bar.

#include "frontend/Loader.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using frontend::Loader;

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        Loader::reset();
        writeScene("Intro", R"([{"name": "Menu"}])");
        writeScene("Loading", R"([{"name": "Loader", "components": [{"type": "LoaderCallback"}]},
            {"name": "bar", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0},
                                           {"type": "LoadingProgressBar"}]}])");
        // Big enough to take several frames to build in the background.
        std::string many = "[";
        for (int i = 0; i < 2000; ++i)
            many += (i ? "," : "") + std::string(R"({"name": "thing)") + std::to_string(i) + R"("})";
        writeScene("Prelude", many + "]");
        writeScene("Level1", R"([{"name": "broken", "components": [{"type": "NoSuchComponent"}]}])");
        world = std::make_unique<testing_support::TestWorld>(content.path());
        std::vector<std::string> errors;
        EXPECT_TRUE(world->engine->loadSceneNow("Intro", errors));
    }
    ~LoaderTest() override { Loader::reset(); }
    void writeScene(const std::string& name, const std::string& objects) {
        std::filesystem::create_directories(content.path() / "scenes");
        std::ofstream(content.path() / "scenes" / (name + ".json"))
            << R"({"scene": ")" << name << R"(", "objects": )" << objects << "}";
    }
    void frame() { world->engine->frame(1.0 / 60.0); }
    const std::string& sceneName() { return world->engine->activeSceneName(); }
    float barFill() {
        platform::Ref<platform::SceneObject> bar = world->scene().find("bar");
        return bar ? bar->getComponent<platform::Image>()->fillAmount() : -1.0f;
    }

    testing_support::TempDir content;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(LoaderTest, GoesThroughTheLoadingSceneWithABarThatFollowsTheRealLoadToFull) {
    Loader::Load(*world->engine, Loader::Scene::Prelude);
    frame();
    ASSERT_EQ(sceneName(), "Loading");
    // No load has run yet: the bar starts full, as the progress of "no load" is 1.
    frame();
    EXPECT_FLOAT_EQ(barFill(), 1.0f);
    EXPECT_TRUE(world->scene().find("Loading Game Object"));

    std::vector<float> seen;
    for (int i = 0; i < 60 && sceneName() == "Loading"; ++i) {
        frame();
        if (sceneName() == "Loading")
            seen.push_back(barFill());
    }
    EXPECT_EQ(sceneName(), "Prelude");
    ASSERT_GE(seen.size(), 3u);
    // After the first frame (which still shows the bar full) the bar falls to the new load and
    // only rises from there; it is drawn full once before the prelude takes over.
    const nlohmann::json report = Loader::shownProgressReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["target"], "Prelude");
    EXPECT_TRUE(report[0]["startsBelowHalf"].get<bool>()) << report.dump();
    EXPECT_TRUE(report[0]["neverFalls"].get<bool>()) << report.dump();
    EXPECT_TRUE(report[0]["endsFull"].get<bool>()) << report.dump();
    EXPECT_GT(report[0]["shown"].size(), 3u) << "the load should take several frames";
    EXPECT_FLOAT_EQ(Loader::GetLoadingProgress(), 1.0f);
}

TEST_F(LoaderTest, AFailedLoadReturnsToTheMenu) {
    Loader::Load(*world->engine, Loader::Scene::Level1);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(sceneName(), "Intro");
    EXPECT_TRUE(world->log.contains("LOADER: scene 'Level1' could not be loaded; back to the main menu"));
}

TEST_F(LoaderTest, TheLastLoadBeforeTheLoadingSceneRunsWinsAndAPlainLoadingSceneStays) {
    Loader::Load(*world->engine, Loader::Scene::Level1);
    Loader::Load(*world->engine, Loader::Scene::Prelude);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(sceneName(), "Prelude");
    ASSERT_EQ(Loader::shownProgressReport().size(), 1u);
    EXPECT_EQ(Loader::shownProgressReport()[0]["target"], "Prelude");

    // Opened directly, the loading scene has no work to run and stays on screen.
    world->engine->loadScene("Loading");
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(sceneName(), "Loading");
}

} // namespace
