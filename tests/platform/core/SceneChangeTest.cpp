// What something kept across loads hears of a scene change: every switch, however it was asked for,
// reloads included, after the old scene has gone and before the new one wakes; nothing for a load
// that fails or is still being built; nothing once its owner is gone.

#include "platform/Engine.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> journal; // what happened, in order

struct Waker : platform::Component {
    static constexpr const char* typeName = "TestSceneWaker";
    static void reflect(platform::TypeBuilder<Waker>&) {}
    void awake() override { journal.push_back("awake " + name()); }
};

struct Keeper : platform::Component {
    static constexpr const char* typeName = "TestSceneKeeper";
    static void reflect(platform::TypeBuilder<Keeper>&) {}
};

class SceneChangeTest : public ::testing::Test {
protected:
    SceneChangeTest() {
        platform::Registry::instance().add<Waker>();
        platform::Registry::instance().add<Keeper>();
        journal.clear();
        write("A", R"([{"name": "InA", "components": [{"type": "TestSceneWaker"}]}])");
        write("B", R"([{"name": "InB", "components": [{"type": "TestSceneWaker"}]}])");
        write("Bad", R"([{"name": "X", "components": [{"type": "NoSuchType"}]}])");
        world.engine = std::make_unique<platform::Engine>(
            platform::Engine::Options{content.path(), {"A", "B", "Bad"}, {}});
        loadNow("A");
        platform::SceneObject& kept = world.scene().createObject("Kept");
        kept.setDontDestroyOnLoad(true);
        listener = &kept.addComponent<Keeper>();
        world.engine->onSceneChange(*listener, [this] {
            journal.push_back("changed; scene has InA: " +
                              std::string(world.scene().find("InA") ? "yes" : "no"));
        });
        journal.clear();
    }
    void write(const std::string& scene, const std::string& objects) {
        std::filesystem::create_directories(content.path() / "scenes");
        std::ofstream(content.path() / "scenes" / (scene + ".json"))
            << R"({"scene": ")" << scene << R"(", "objects": )" << objects << "}";
    }
    void loadNow(const std::string& scene) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world.engine->loadSceneNow(scene, errors)) << errors.front();
    }

    testing_support::TempDir content;
    testing_support::TestWorld world;
    Keeper* listener = nullptr;
};

TEST_F(SceneChangeTest, EverySwitchIsHeardBeforeTheNewSceneWakes) {
    loadNow("B");
    EXPECT_EQ(journal, (std::vector<std::string>{"changed; scene has InA: no", "awake InB"}));

    // At the end of the frame, by name and by index; a reload is a change too.
    journal.clear();
    world.engine->loadScene("A");
    world.engine->frame(1.0 / 60);
    world.engine->loadScene(0);
    world.engine->frame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed; scene has InA: no", "awake InA",
                                                 "changed; scene has InA: no", "awake InA"}));

    // A background load is a change once, when the new scene goes live.
    journal.clear();
    auto status = world.engine->loadSceneAsync("B");
    for (int frame = 0; frame < 30 && !status->isDone; ++frame)
        world.engine->frame(1.0 / 60);
    ASSERT_TRUE(status->isDone && !status->failed);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed; scene has InA: no", "awake InB"}));
}

TEST_F(SceneChangeTest, FailedLoadsAndGoneOwnersHearNothing) {
    std::vector<std::string> errors;
    EXPECT_FALSE(world.engine->loadSceneNow("Bad", errors));
    auto status = world.engine->loadSceneAsync("Bad");
    world.engine->frame(1.0 / 60);
    EXPECT_TRUE(status->failed);
    EXPECT_TRUE(journal.empty());

    world.scene().destroy(listener->object());
    world.engine->frame(1.0 / 60);
    loadNow("B");
    EXPECT_EQ(journal, std::vector<std::string>{"awake InB"});
}

} // namespace

// Each scene starts the shared generator afresh from its seed: what a scene draws does not depend on
// what the scenes before it drew, so a mission plays the same for a seed wherever a run enters it.
TEST_F(SceneChangeTest, EverySceneStartsTheGeneratorFromItsSeed) {
    platform::random().reseed(42);
    loadNow("B");
    const float first = platform::random().range(0.0f, 1.0f);
    for (int i = 0; i < 5; ++i)
        platform::random().range(0.0f, 1.0f); // the first scene plays on and draws more
    loadNow("A");
    loadNow("B");
    EXPECT_EQ(platform::random().range(0.0f, 1.0f), first);
    EXPECT_EQ(platform::random().seed(), 42u);
}
