// The battle scene with one director reference changed: a required one left out or set to null
// stops the load with an error naming the file, the director and the key; an optional one left
// out loads, and the field stays empty.

#include "battle/Scene1Manager.h"

#include "platform/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A copy of the game's content whose Level1 director has `key` removed (or set to null).
void writeContentWith(const fs::path& dir, const std::string& key, bool setNull) {
    fs::copy(SKYTURN_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path level = dir / "scenes" / "Level1.json";
    platform::json scene = platform::json::parse(std::ifstream(level));
    bool changed = false;
    for (platform::json& object : scene["objects"]) {
        if (!object.contains("components"))
            continue;
        for (platform::json& component : object["components"])
            if (component.value("type", "") == "Scene1Manager") {
                ASSERT_TRUE(component.contains(key)) << key;
                if (setNull)
                    component[key] = nullptr;
                else
                    component.erase(key);
                changed = true;
            }
    }
    ASSERT_TRUE(changed) << "no director in " << level;
    std::ofstream(level) << scene.dump(2);
}

TEST(DirectorReferencesTest, RequiredReferencesStopTheLoadOptionalOnesMayBeLeftOut) {
    struct Case {
        std::string key;
        bool setNull;
        bool loads;
    };
    const Case cases[] = {
        {"clouds", false, false},         // an object
        {"vCam_Free", false, false},      // a component
        {"textMissionTime", true, false}, // set to null
        {"m_focusedObject", false, true}, // optional: code sets it before each use
        {"m_focusedObject", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + (c.setNull ? " set to null" : " left out"));
        testing_support::TempDir content;
        writeContentWith(content.path() / "content", c.key, c.setNull);
        testing_support::TestWorld world(content.path() / "content");
        std::vector<std::string> errors;
        const bool loaded = world.engine->loadSceneNow("Level1", errors);
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            const platform::Ref<battle::Scene1Manager> director = battle::Scene1Manager::find(world.scene());
            ASSERT_TRUE(director);
            EXPECT_FALSE(director->m_focusedObject);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        for (const std::string& part :
             std::vector<std::string>{"scenes/Level1.json", "SceneManager", "Scene1Manager." + c.key,
                                      "required reference is not set"})
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0] << " lacks " << part;
    }
}

} // namespace
