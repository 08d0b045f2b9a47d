// A scene field naming one of the engine's mixers: read from content, resolved to the mixer, and a
// bad value stops the load with the file, object and key named.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLoader.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::AudioMixerRef;

// A component with two mixer references, so a test can check that each field resolves by itself.
// The loader finds it by typeName, which must match the "type" in writeScene.
struct VolumeKnob : platform::Component {
    static constexpr const char* typeName = "TestVolumeKnob";
    // These strings are the JSON keys, the names used in field() lookups and the last part of the
    // key in a load error.
    static void reflect(platform::TypeBuilder<VolumeKnob>& t) {
        t.field("myAudioMusic", &VolumeKnob::myAudioMusic).field("myAudioSound", &VolumeKnob::myAudioSound);
    }
    AudioMixerRef myAudioMusic;
    AudioMixerRef myAudioSound;
};

class AudioMixerRefTest : public ::testing::Test {
protected:
    // The type is registered before the world exists, so scenes naming it can be loaded. This runs
    // for every test against the one shared registry, which therefore gets the same type more than
    // once.
    AudioMixerRefTest() {
        platform::Registry::instance().add<VolumeKnob>();
        world = std::make_unique<testing_support::TestWorld>(content.path());
    }
    // A scene "S" whose one object "Menu/Settings" has a knob with these fields.
    void writeScene(const std::string& fields) {
        std::filesystem::create_directories(content.path() / "scenes");
        // Opening the file truncates it, so each call replaces the scene before. The fields land
        // right after a comma and must be at least one key-value pair without outer braces.
        std::ofstream(content.path() / "scenes" / "S.json")
            << R"({"scene": "S", "objects": [{"name": "Menu", "children": [{"name": "Settings",
                  "components": [{"type": "TestVolumeKnob", )"
            << fields << "}]}]}]}";
    }

    // Declared before the world, so it is built first and destroyed last, and the folder exists
    // for as long as the world does.
    testing_support::TempDir content;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(AudioMixerRefTest, NamesAnEngineMixer) {
    writeScene(R"("myAudioMusic": {"mixer": "Music"}, "myAudioSound": {"mixer": "Sounds"})");
    std::vector<std::string> errors;
    ASSERT_TRUE(world->engine->loadSceneNow("S", errors)) << errors.front();
    const auto* knob = world->scene().findObjectOfType<VolumeKnob>();
    ASSERT_NE(knob, nullptr);
    platform::AudioSystem& audio = world->engine->audio();
    ASSERT_NE(audio.mixer(knob->myAudioMusic), nullptr);
    // Resolving the reference must give the very mixer that a lookup by name gives, hence the
    // pointer comparison.
    EXPECT_EQ(audio.mixer(knob->myAudioMusic), audio.mixer("Music"));
    EXPECT_EQ(audio.mixer(knob->myAudioSound), audio.mixer("Sounds"));

    // Written back as read; an unset one is null.
    const platform::TypeInfo* type = platform::Registry::instance().get<VolumeKnob>();
    EXPECT_EQ(type->field("myAudioSound")->write(*knob), platform::json::parse(R"({"mixer": "Sounds"})"));
    const VolumeKnob blank;
    EXPECT_TRUE(type->field("myAudioMusic")->write(blank).is_null());
}

// Covers an unknown name, a name in the wrong case, a bare string, a non-string name and an extra
// key. Each must yield no plan and exactly one error.
TEST_F(AudioMixerRefTest, ABadValueIsALoadErrorNamingFileObjectAndKey) {
    struct Case {
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {R"({"mixer": "Voices"})", R"(unknown mixer 'Voices' (the mixers are "Music" "Sounds"))"},
        {R"({"mixer": "music"})", "unknown mixer 'music'"},
        {R"("Music")", R"(expected {"mixer": name})"},
        {R"({"mixer": 1})", R"(expected {"mixer": name})"},
        {R"({"mixer": "Music", "group": "Music"})", R"(expected {"mixer": name})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeScene(std::string(R"("myAudioSound": )") + c.value);
        std::vector<platform::LoadError> errors;
        EXPECT_EQ(world->engine->content().planScene("S", errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/S.json");
        EXPECT_EQ(errors[0].object, "Menu/Settings");
        EXPECT_EQ(errors[0].key, "components[0].myAudioSound");
        // Only the start of the message is compared, so a case may leave out the list of mixers
        // that follows.
        EXPECT_EQ(errors[0].message.substr(0, std::string(c.message).size()), c.message) << errors[0].message;
    }
    // Null leaves it unset, as for any reference.
    writeScene(R"("myAudioSound": null)");
    std::vector<std::string> errors;
    ASSERT_TRUE(world->engine->loadSceneNow("S", errors)) << errors.front();
    EXPECT_EQ(world->engine->audio().mixer(world->scene().findObjectOfType<VolumeKnob>()->myAudioSound),
              nullptr);
}

} // namespace
