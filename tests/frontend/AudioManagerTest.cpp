// The sound registry: one silent source per record, play and stop by exact name (the first record
// of a name wins), one registry for the whole process however often a scene places it, and the
// game's own prefab with every sound the code plays.

#include "frontend/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/content/ContentLoader.h"
#include "support/TestWorld.h"

#include "frontend/FrontendTypes.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using frontend::AudioManager;
using frontend::Sound;
using platform::AudioSource;
using platform::NullAudioBackend;
using platform::Ref;
using platform::SceneObject;

// Puts each error on a line of its own, for the message of a failed assert; no errors give an
// empty string.
std::string joined(const std::vector<platform::LoadError>& errors) {
    std::string out;
    for (const auto& e : errors)
        out += e.text() + "\n";
    return out;
}

// A content folder of the test's own: two clips of known length, a registry prefab and two scenes
// that both place it, as the menu and the battle do.
class AudioManagerTest : public ::testing::Test {
protected:
    // Everything goes into the content folder before the world is made on it, so the world finds
    // the clips, the prefab and both scenes from its start.
    AudioManagerTest() {
        frontend::registerFrontendTypes();
        writeClip("hum", 1.0);
        writeClip("boom", 0.5);
        // "hum" sets every key and "boom" only the two required ones, so the same file also shows
        // the defaults: no mixer, volume 1, pitch 1, no loop.
        writeFile("prefabs/Registry.json", R"({"prefab": "Registry", "root": {"name": "AudioManager",
            "components": [{"type": "AudioManager", "sounds": [
                {"name": "hum", "clip": "hum", "mixer": "Sounds", "volume": 0.5, "pitch": 1.5, "loop": true},
                {"name": "boom", "clip": "boom"}]}]}})");
        // The registry comes before the other object here and after it in the battle scene, so the
        // tests cover both places in the order of creation.
        writeFile("scenes/Menu.json",
                  R"({"scene": "Menu", "objects": [{"prefab": "Registry"}, {"name": "MenuOnly"}]})");
        writeFile("scenes/Battle.json",
                  R"({"scene": "Battle", "objects": [{"name": "BattleOnly"}, {"prefab": "Registry"}]})");
        world = std::make_unique<testing_support::TestWorld>(content.path());
        // The tests read what was played from the null backend, so the world has to run on it; the
        // cast gives null for any other kind.
        backend = dynamic_cast<NullAudioBackend*>(&world->engine->audio().backend());
    }
    // Takes a path relative to the content folder, makes the folders on the way and replaces a
    // file already there. The stream is a temporary, so the file is closed when the statement ends
    // and can be read at once.
    void writeFile(const std::string& relative, const std::string& text) {
        const auto file = content.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // One channel at 8000 samples a second, so the sample count is the length times 8000: "hum"
    // gets 8000 samples and "boom" 4000. The length matters to the scene tests, which need "boom"
    // to be still sounding after a load.
    void writeClip(const std::string& name, double seconds) {
        platform::AudioClip clip;
        clip.name = name;
        clip.sampleRate = 8000;
        clip.channels = 1;
        clip.samples.assign(static_cast<std::size_t>(seconds * 8000), 100);
        const auto bytes = clip.toWav();
        // The string is built from a range because WAV bytes include zeros, and a C string would
        // end at the first one.
        writeFile("sounds/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
    }
    // Filled in while inactive, as the scene loader does, then woken.
    AudioManager& makeRegistry(std::vector<Sound> sounds) {
        // The scene owns the object and its registry; the caller only borrows the reference.
        SceneObject& o = world->scene().createObject("AudioManager");
        o.setActive(false);
        auto& registry = o.addComponent<AudioManager>();
        registry.sounds = std::move(sounds);
        // The tests look at the sources straight after this call, with no frame between, so the
        // registry has to set them up during this activation. The sounds must be in place before
        // it.
        o.setActive(true);
        return registry;
    }
    // Returns nothing because the assert needs a void function. A failed assert leaves only this
    // helper, and the calling test goes on. The first error is read only when the load fails.
    void load(std::string_view scene) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world->engine->loadSceneNow(scene, errors)) << errors.front();
        world->engine->frame(1.0 / 60); // the end of the frame removes what was destroyed
    }
    // Gives the objects in the scene's order, inactive ones included. Those already marked for
    // destruction are left out, so a second registry on its way out does not count as one.
    std::vector<SceneObject*> objectsNamed(std::string_view name) const {
        std::vector<SceneObject*> out;
        for (const auto& o : world->scene().objects())
            if (o->name() == name && !o->destroyRequested())
                out.push_back(o.get());
        return out;
    }

    // Declared before the world, so it is destroyed after it: members go in reverse order, and the
    // world never outlives its content folder.
    testing_support::TempDir content;
    std::unique_ptr<testing_support::TestWorld> world;
    NullAudioBackend* backend = nullptr; // owned by the audio system, which outlives the test body
};

// The two records differ in every field, so a value copied from the wrong record would show. Their
// last member, the source, is left empty for the registry to fill.
TEST_F(AudioManagerTest, PlaysAndStopsEachSoundThroughItsOwnSource) {
    AudioManager& registry = makeRegistry(
        {{"hum", "hum", "Sounds", 0.5f, 1.5f, true, {}}, {"boom", "boom", "Music", 1.0f, 1.0f, false, {}}});
    // A registry woken in an empty process-wide slot becomes the instance at once, before any
    // frame.
    ASSERT_EQ(AudioManager::instance().get(), &registry);
    EXPECT_TRUE(registry.object().dontDestroyOnLoad());
    const std::vector<AudioSource*> sources = registry.object().getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    // Sources are in the order of the records: source 0 belongs to "hum" and source 1 to "boom".
    // The rest of the test counts on this.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Sound& s = registry.sounds[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.source.get(), sources[i]);
        EXPECT_EQ(sources[i]->clip, s.clip);
        EXPECT_EQ(sources[i]->volume, s.volume);
        EXPECT_EQ(sources[i]->pitch, s.pitch);
        EXPECT_EQ(sources[i]->loop, s.loop);
        EXPECT_EQ(sources[i]->outputGroup, s.mixer);
        EXPECT_FALSE(sources[i]->playOnAwake);
    }
    world->run(0.1);
    EXPECT_TRUE(backend->records().empty()) << "nothing plays until it is asked for";

    registry.Play("hum");
    // played() lists every start and keeps growing, while playingCount() counts what sounds now.
    // After the second Play of "hum" they are 2 and 1.
    ASSERT_EQ(backend->played().size(), 1u);
    // Copied, so the voice of the first start can still be asked about after the next Play adds to
    // the list.
    const NullAudioBackend::Record first = backend->played()[0];
    EXPECT_EQ(first.clip, "hum");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_FLOAT_EQ(first.pitch, 1.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.group, "Sounds");

    // Again: the one source restarts, no second copy sounds over the first.
    registry.Play("hum");
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_FALSE(backend->isPlaying(first.voice));
    EXPECT_EQ(backend->playingCount(), 1u);

    // A paused game disables the registry; its sounds still answer.
    registry.setEnabled(false);
    // "hum" still loops from its restart, so with "boom" two voices sound, each through its own
    // mixer group.
    registry.Play("boom");
    EXPECT_EQ(backend->played().back().group, "Music");
    EXPECT_EQ(backend->playingCount(), 2u);
    registry.Stop("hum");
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());

    // "hum" was just stopped; it is started again so that stopAll has two sounds to silence, not
    // one.
    registry.Play("hum");
    registry.stopAll();
    EXPECT_EQ(backend->playingCount(), 0u);
}

// Both records of the name get a source, but Play and Stop reach only the first, whose clip tells
// it apart from the second.
TEST_F(AudioManagerTest, LooksUpTheFirstRecordOfTheExactName) {
    AudioManager& registry = makeRegistry(
        {{"twin", "hum", "Sounds", 1, 1, false, {}}, {"twin", "boom", "Sounds", 1, 1, false, {}}});
    const std::vector<AudioSource*> sources = registry.object().getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    registry.Play("twin");
    ASSERT_EQ(backend->played().size(), 1u);
    EXPECT_EQ(backend->played()[0].clip, "hum");
    registry.Stop("twin");
    EXPECT_FALSE(sources[0]->isPlaying());

    // Drops the start and stop of "twin", so an empty list below speaks only for the names that
    // must not match.
    backend->clearRecords();
    // "Twin" differs in case and "twin " by a trailing space, so neither may find "twin". "nope"
    // is asked for twice here and once more through Stop, three requests for one line in the log.
    for (std::string_view name : {"Twin", "nope", "nope", "", "twin "})
        registry.Play(name);
    registry.Stop("nope");
    EXPECT_TRUE(backend->records().empty());
    EXPECT_EQ(world->log.count("AudioManager: no sound 'nope'"), 1u) << "once per name";
    EXPECT_EQ(world->log.count("AudioManager: no sound 'Twin'"), 1u);
}

TEST_F(AudioManagerTest, TheFirstRegistryStaysAndKeepsPlayingAcrossSceneLoads) {
    load("Menu");
    // Held as a Ref and not as a plain pointer, so each load can be followed by a check that the
    // registry still exists.
    const Ref<AudioManager> first = AudioManager::instance();
    ASSERT_TRUE(first);
    // These two are static and belong to no registry object. Values other than zero are set so
    // that a load that resets them would be noticed.
    AudioManager::M4WavesCompleted = 2;
    AudioManager::M4BulletsUsedForBonus = 150;

    // The battle places the registry too, and is loaded again after every mission.
    for (int reload = 0; reload < 2; ++reload) {
        // The first pass goes from the menu to the battle, the second from the battle to itself.
        SCOPED_TRACE(reload);
        first->Play("boom"); // a one-shot, such as the click of the button that loads the scene
        // The voice is kept to prove that the same start is still sounding after the load, not a
        // new one of the same clip.
        const platform::VoiceId voice = backend->played().back().voice;
        load("Battle");
        ASSERT_TRUE(first) << "the load took the first registry";
        ASSERT_EQ(AudioManager::instance(), first);
        EXPECT_FALSE(world->scene().find("MenuOnly"));
        EXPECT_TRUE(world->scene().find("BattleOnly"));
        EXPECT_EQ(objectsNamed("AudioManager"), std::vector<SceneObject*>{&first->object()});
        // Two records mean two sources in the whole scene; a second registry that set up its own
        // before leaving would make four.
        EXPECT_EQ(world->scene().findObjectsOfType<AudioSource>(true).size(), first->sounds.size())
            << "the newcomer sets up no sources";
        // "boom" lasts 0.5 s and load() runs a single frame of 1/60 s, so only a stop could have
        // ended it by now.
        EXPECT_TRUE(first->sounds[1].source->isPlaying());
        EXPECT_TRUE(backend->isPlaying(voice));
        EXPECT_EQ(AudioManager::M4WavesCompleted, 2);
        EXPECT_EQ(AudioManager::M4BulletsUsedForBonus, 150);
    }
    first->Play("boom");
    EXPECT_EQ(backend->played().back().clip, "boom");
}

TEST_F(AudioManagerTest, ASceneChangeStopsTheLoopingSounds) {
    load("Battle");
    const Ref<AudioManager> registry = AudioManager::instance();
    ASSERT_TRUE(registry);
    // A siren left on at the battle's end must not follow the player into the menu, nor into the
    // battle reloaded for the next mission; a paused loop goes too.
    for (const char* next : {"Menu", "Battle", "Battle"}) {
        SCOPED_TRACE(next);
        registry->Play("hum");
        registry->Play("boom");
        // "hum" was started just before "boom", so it is the last start but one.
        const platform::VoiceId hum = backend->played()[backend->played().size() - 2].voice;
        // The menu pass leaves the loop playing and both battle passes pause it first. The
        // string_view makes this a comparison of text; two char pointers would compare addresses.
        if (std::string_view(next) == "Battle")
            registry->sounds[0].source->pause();
        load(next);
        EXPECT_FALSE(registry->sounds[0].source->isPlaying());
        // The loop must be stopped, not left in pause, or a later resume could bring it back in
        // the new scene.
        EXPECT_FALSE(registry->sounds[0].source->isPaused());
        EXPECT_FALSE(backend->isPlaying(hum));
        EXPECT_TRUE(registry->sounds[1].source->isPlaying()) << "a one-shot plays out";
        // The new scene may start it again at once.
        registry->Play("hum");
        EXPECT_TRUE(registry->sounds[0].source->isPlaying());
        // Silences both sounds, so the next pass starts from nothing playing.
        registry->stopAll();
    }
}

// Two copies made by instantiate, with no scene load involved: the first becomes the instance and
// the second is marked for destruction as soon as it is made.
TEST_F(AudioManagerTest, ACopiedRegistryFollowsTheSameRule) {
    std::vector<platform::LoadError> errors;
    const Ref<SceneObject> prefab = world->engine->content().prefab("Registry", errors);
    ASSERT_TRUE(prefab) << joined(errors);
    SceneObject& a = world->scene().instantiate(*prefab);
    SceneObject& b = world->scene().instantiate(*prefab);
    ASSERT_EQ(AudioManager::instance().get(), a.getComponent<AudioManager>());
    EXPECT_TRUE(b.destroyRequested());
    // One frame carries out the requested destruction, after which only the first copy is left.
    // Copies are named after the prefab's root object, "AudioManager", not after the prefab,
    // "Registry".
    world->run(1.0 / 60);
    EXPECT_EQ(objectsNamed("AudioManager(Clone)"), std::vector<SceneObject*>{&a});
    // The copy sets up sources of its own from the records copied out of the prefab.
    const std::vector<AudioSource*> sources = a.getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip, "hum");
    EXPECT_TRUE(sources[0]->loop);
    AudioManager::instance()->Play("boom");
    ASSERT_EQ(backend->played().size(), 1u);
    EXPECT_EQ(backend->played()[0].clip, "boom");
}

// Each case breaks one rule in one record and must give exactly one error, with the record's index
// at the front of the message.
TEST_F(AudioManagerTest, SoundRecordsInContentFilesAreCheckedKeyByKey) {
    struct Case {
        const char* sounds;  // the registry's "sounds" value
        const char* message; // start of the one error it gives
    };
    // In the case with two records the first is good, so the index has to be 1. "source" exists in
    // the struct but is filled in at run time, so a file may not set it.
    const Case cases[] = {
        {R"([{"clip": "hum"}])", "[0]: name: a sound needs a name"},
        {R"([{"name": "a"}])", "[0]: clip: a sound needs a clip"},
        {R"([{"name": "a", "clip": "hum", "volume": "loud"}])", "[0]: volume: expected a number"},
        {R"([{"name": "a", "clip": "hum", "loop": 1}])", "[0]: loop: expected a boolean"},
        {R"([{"name": "a", "clip": "hum", "looop": true}])", "[0]: unknown key 'looop'"},
        {R"([{"name": "a", "clip": "hum", "source": null}])", "[0]: unknown key 'source'"},
        {R"([{"name": "a", "clip": "hum"}, {"name": 3, "clip": "hum"}])", "[1]: name: expected a string"},
        {R"(["hum"])", "[0]: expected a sound"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        // Each case gets a scene name of its own, Bad0 to Bad7, so no answer can come from a scene
        // read earlier.
        const std::string scene = "Bad" + std::to_string(index++);
        writeFile("scenes/" + scene + ".json", R"({"scene": ")" + scene +
                                                   R"(", "objects": [{"name": "R", "components": [
                                                   {"type": "AudioManager", "sounds": )" +
                                                   c.sounds + "}]}]}");
        std::vector<platform::LoadError> errors;
        // Planning alone finds the fault: no scene is opened, and a plan with errors comes back as
        // null.
        EXPECT_EQ(world->engine->content().planScene(scene, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        // The key leads to the field that holds the list; the place inside the list is in the
        // message.
        EXPECT_EQ(errors[0].key, "components[0].sounds");
        // Compares only as many characters as the case gives, so the message may go on after them.
        EXPECT_EQ(errors[0].message.substr(0, std::string(c.message).size()), c.message) << errors[0].message;
    }

    // What a file gives is what the registry writes back, defaults filled in.
    load("Menu");
    const platform::FieldInfo* field = platform::Registry::instance().get<AudioManager>()->field("sounds");
    ASSERT_NE(field, nullptr);
    // Both sides are parsed JSON, so spacing does not count. 0.5 and 1.5 are exact as floats and
    // come back unchanged, which a value such as 0.1 would not.
    EXPECT_EQ(field->write(*AudioManager::instance()), platform::json::parse(R"([
        {"name": "hum", "clip": "hum", "mixer": "Sounds", "volume": 0.5, "pitch": 1.5, "loop": true},
        {"name": "boom", "clip": "boom", "mixer": "", "volume": 1, "pitch": 1, "loop": false}])"));
}

// Stands outside the fixture because it needs the world's default content, not a folder of the
// test's own.
TEST(AudioManagerPrefabTest, RegistersEveryGameSoundWithItsGeneratedClip) {
    frontend::registerFrontendTypes();
    testing_support::TestWorld world;
    std::vector<platform::LoadError> errors;
    const Ref<SceneObject> prefab = world.engine->content().prefab("AudioManager", errors);
    ASSERT_TRUE(prefab) << joined(errors);
    // Read from the prefab itself, with no copy made yet, so the names are checked just as the
    // content gives them.
    const AudioManager* registry = prefab->getComponent<AudioManager>();
    ASSERT_NE(registry, nullptr);
    std::vector<std::string> names;
    for (const Sound& s : registry->sounds) {
        names.push_back(s.name);
        EXPECT_EQ(s.clip, s.name);
        EXPECT_EQ(s.mixer, "Sounds");
    }
    std::vector<std::string> expected(frontend::kSoundNames.begin(), frontend::kSoundNames.end());
    // Sorted lists ignore the order but still show a missing, extra or doubled name; a set would
    // hide the doubled one.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << "each game sound exactly once";

    // The skip comes after the check of names, so the table is still compared where no sounds have
    // been generated.
    if (!std::filesystem::is_directory(SKYTURN_GENERATED_SOUNDS_DIR))
        GTEST_SKIP() << "no generated sounds in " << SKYTURN_GENERATED_SOUNDS_DIR;
    world.scene().instantiate(*prefab);
    ASSERT_TRUE(AudioManager::instance());
    auto* backend = dynamic_cast<NullAudioBackend*>(&world.engine->audio().backend());
    ASSERT_NE(backend, nullptr);
    for (std::string_view name : frontend::kSoundNames) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the single record expected below is the start of this sound.
        backend->clearRecords();
        AudioManager::instance()->Play(name);
        ASSERT_EQ(backend->played().size(), 1u) << "the clip did not load";
        EXPECT_EQ(backend->played()[0].clip, name);
        EXPECT_EQ(backend->played()[0].group, "Sounds");
    }
}

} // namespace
