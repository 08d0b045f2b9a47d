/*
 * Plays sources through a real engine whose audio ends in a recording backend, then checks the
 * recorded calls, gains and voices. The fixture writes two clips of known length, builds a world
 * on that folder and steps it in fixed frames, so expected positions follow from the frame count.
 * A call to play() reaches the backend at once, while a play-on-awake start waits for the next
 * frame. Gains combine the source's volume with the level of the mixer its group belongs to.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::AudioMixer;
using platform::AudioSource;
using platform::NullAudioBackend;
using CallKind = NullAudioBackend::CallKind;

// Sounds of a known length in a content folder of the test's own.
class AudioSourceTest : public ::testing::Test {
protected:
    // The clips are written before the world is built on the folder. The cast gives null for any
    // other kind of backend, which the first test checks for; the others use the pointer directly.
    AudioSourceTest() {
        std::filesystem::create_directories(content.path() / "sounds");
        writeClip("beep", 1.0);
        writeClip("shot", 0.25);
        world = std::make_unique<testing_support::TestWorld>(content.path());
        backend = dynamic_cast<NullAudioBackend*>(&audio().backend());
    }
    void writeClip(const std::string& name, double seconds) {
        platform::AudioClip clip;
        clip.name = name;
        clip.sampleRate = 8000;
        clip.channels = 1;
        // The sample count sets the length: 0.25 s at 8000 Hz is 2000 samples. The value 100 has
        // no bearing on the tests, which look at calls and times rather than at sound.
        clip.samples.assign(static_cast<std::size_t>(seconds * 8000), 100);
        const auto bytes = clip.toWav();
        std::ofstream(content.path() / "sounds" / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Filled in while inactive, as the scene loader does, so playOnAwake sees the clip.
    AudioSource& makeSource(const std::string& clip, bool playOnAwake = false) {
        // Each source gets its own object, all with the name that the log message for a disabled
        // source quotes. The scene owns them, so the returned reference is good only until the
        // object is destroyed.
        platform::SceneObject& o = world->scene().createObject("Speaker");
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.clip = clip;
        s.playOnAwake = playOnAwake;
        o.setActive(true);
        return s;
    }
    platform::AudioSystem& audio() { return world->engine->audio(); }
    // Frames of 1/60 s of real time.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->engine->frame(1.0 / 60.0);
    }
    // Copies the matching records in the order they were made, so the result does not change when
    // later calls add more.
    std::vector<NullAudioBackend::Record> calls(CallKind kind) const {
        std::vector<NullAudioBackend::Record> out;
        for (const auto& r : backend->records())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }

    testing_support::TempDir content;
    std::unique_ptr<testing_support::TestWorld> world;
    NullAudioBackend* backend = nullptr; // owned by the audio system, which outlives the test body
};

TEST_F(AudioSourceTest, PlayAndStopReachTheBackend) {
    ASSERT_NE(backend, nullptr) << "headless audio must default to the recording backend";
    AudioSource& s = makeSource("beep");
    s.volume = 0.5f;
    s.loop = true;
    s.outputGroup = "Music";
    // Moves the clock on first, so a recorded time left at 0 would fail the check below.
    frames(3);
    s.play();
    ASSERT_EQ(backend->played().size(), 1u);
    // A copy, because its voice is still needed after the restart has added another record.
    const auto played = backend->played()[0];
    EXPECT_EQ(played.clip, "beep");
    EXPECT_FLOAT_EQ(played.volume, 0.5f);
    // The Music mixer is still at its starting level, so the gain equals the source's volume.
    EXPECT_FLOAT_EQ(played.gain, 0.5f);
    EXPECT_TRUE(played.loop);
    EXPECT_EQ(played.group, "Music");
    EXPECT_DOUBLE_EQ(played.time, world->engine->time().unscaledTime);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(backend->isPlaying(played.voice));

    // Playing again restarts: the old voice goes, a new one starts.
    s.play();
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_FALSE(backend->isPlaying(played.voice));

    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(backend->playingCount(), 0u);
    // One stop comes from the restart and one from stop() itself.
    EXPECT_EQ(calls(CallKind::Stop).size(), 2u);
}

TEST_F(AudioSourceTest, EachMixerVolumeDrivesOnlyItsOwnGroups) {
    AudioMixer* musicMixer = audio().mixer("Music");
    AudioMixer* soundsMixer = audio().mixer("Sounds");
    ASSERT_TRUE(musicMixer && soundsMixer);
    EXPECT_NE(musicMixer, soundsMixer);
    // Lookup by name knows the two mixers only; an unknown name and an unset reference both give
    // null.
    EXPECT_EQ(audio().mixer("Master"), nullptr);
    EXPECT_EQ(audio().mixer(platform::AudioMixerRef{"Sounds"}), soundsMixer);
    EXPECT_EQ(audio().mixer(platform::AudioMixerRef{}), nullptr);
    ASSERT_TRUE(soundsMixer->addGroup("Engines")); // under the mixer's root: follows its volume
    EXPECT_FALSE(soundsMixer->addGroup("Engines"));

    AudioSource& music = makeSource("beep");
    music.outputGroup = "Music";
    AudioSource& sound = makeSource("shot");
    sound.outputGroup = "Sounds";
    AudioSource& engineHum = makeSource("shot");
    engineHum.outputGroup = "Engines";
    AudioSource& plain = makeSource("shot"); // no group: no mixer touches it
    // Playing restarts the source with the levels of that moment and makes its record the newest,
    // which is why back() belongs to s. No other play may come between the two lines.
    auto gainOf = [&](AudioSource& s) {
        s.play();
        return backend->played().back().gain;
    };

    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20): -20 gives 0.1 and 6.0206 gives 2. From -80 down it must be true
    // silence, since the formula's 0.0001 lies far outside the tolerance around 0. At the top, 40
    // would give 100 but is held at 10, the gain of 20 dB.
    const Case cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f},  {-79.9f, 1.0116e-4f},
                          {-80, 0}, {-200, 0},        {6.0206f, 2}, {40, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        // The music's volume leaves the sounds alone...
        ASSERT_TRUE(musicMixer->setFloat("MyVolume", c.decibels));
        ASSERT_TRUE(soundsMixer->setFloat("MyVolume", 0));
        float back = 1;
        ASSERT_TRUE(musicMixer->getFloat("MyVolume", back));
        // The value read back is the clamped one, not the one passed in.
        EXPECT_FLOAT_EQ(back, std::clamp(c.decibels, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels));
        EXPECT_NEAR(gainOf(music), c.gain, c.gain * 1e-3f + 1e-6f);
        EXPECT_FLOAT_EQ(gainOf(sound), 1);
        // ...and the other way round.
        musicMixer->setFloat("MyVolume", 0);
        soundsMixer->setFloat("MyVolume", c.decibels);
        EXPECT_FLOAT_EQ(gainOf(music), 1);
        EXPECT_NEAR(gainOf(sound), c.gain, c.gain * 1e-3f + 1e-6f);
        EXPECT_NEAR(gainOf(engineHum), c.gain, c.gain * 1e-3f + 1e-6f);
        EXPECT_FLOAT_EQ(gainOf(plain), 1);
    }
    // A broken value keeps the volume.
    soundsMixer->setFloat("MyVolume", -20);
    // NaN must leave the -20 set just before, so the gain stays at 0.1.
    soundsMixer->setFloat("MyVolume", std::nanf(""));
    EXPECT_NEAR(gainOf(sound), 0.1f, 1e-5f);

    // A group parameter drives its group only, on top of its mixer's root.
    soundsMixer->setFloat("MyVolume", -6.0206f);
    // The last argument is the starting level in decibels. Group and root each halve the gain, so
    // the hum gets 0.8 * 0.5 * 0.5 = 0.2, while a sound in the root group keeps 0.5.
    soundsMixer->exposeParameter("EngineVolume", {"Engines"}, -6.0206f);
    engineHum.volume = 0.8f;
    EXPECT_NEAR(gainOf(engineHum), 0.8f * 0.25f, 1e-4f);
    EXPECT_NEAR(gainOf(sound), 0.5f, 1e-4f);
    EXPECT_FALSE(musicMixer->setFloat("EngineVolume", 0));
    EXPECT_TRUE(world->log.contains("AUDIO: mixer 'Music' has no parameter 'EngineVolume'"));

    // A change while playing reaches the voice on the next frame; mute silences without stopping.
    const auto voice = backend->played().back().voice;
    soundsMixer->setFloat("MyVolume", 0);
    frames(1);
    EXPECT_NEAR(backend->gain(voice), 1.0f, 1e-4f);
    sound.mute = true;
    frames(1);
    EXPECT_EQ(backend->gain(voice), 0.0f);
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthInRealTimeEvenWhenPaused) {
    world->engine->time().timeScale = 0; // the game is paused; sounds are not
    AudioSource& s = makeSource("beep");
    AudioSource& fast = makeSource("beep");
    // Pitch shortens the playing time and speeds up the position: the 1 s clip ends after 0.5 s,
    // and after 0.45 s it stands at 0.9.
    fast.pitch = 2; // half as long
    s.play();
    fast.play();
    frames(27); // 0.45 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(fast.isPlaying());
    EXPECT_NEAR(s.time(), 0.45f, 1e-3f);
    EXPECT_NEAR(fast.time(), 0.9f, 1e-3f);
    frames(4); // 0.516 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(fast.isPlaying());
    frames(30); // 1.016 s
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(backend->playingCount(), 0u); // the backend was told
    // Game time never moved, so the clips can only have ended by real time.
    EXPECT_EQ(world->engine->time().time, 0.0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndPauseHoldsTheTime) {
    AudioSource& s = makeSource("shot");
    s.loop = true;
    s.play();
    frames(21); // 0.35 s of a 0.25 s clip
    EXPECT_TRUE(s.isPlaying());
    // The position wraps at the clip's length: 0.35 - 0.25 = 0.1.
    EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    frames(60);
    EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
    s.play(); // resumes where it was
    // Still one play record: after a pause, play() resumes the old voice, where on a playing
    // source it would restart.
    EXPECT_EQ(backend->played().size(), 1u);
    frames(6);
    EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
    EXPECT_EQ(calls(CallKind::Pause).size(), 1u);
    EXPECT_EQ(calls(CallKind::Resume).size(), 1u);

    // A paused one-shot clip does not run out while paused.
    AudioSource& once = makeSource("shot");
    once.play();
    once.pause();
    // A full second, four times the clip's length, so a clock that kept running would have ended
    // it.
    frames(60);
    once.unPause();
    EXPECT_TRUE(once.isPlaying());
    // 16 frames are 0.267 s, just past the 0.25 s that were all still left to play.
    frames(16);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClip) {
    AudioSource& s = makeSource("beep");
    s.volume = 0.5f;
    s.playOneShot("shot", 0.5f);
    s.playOneShot("shot");
    EXPECT_FALSE(s.isPlaying()); // one-shots are not the clip
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_EQ(backend->played()[0].clip, "shot");
    // The one-shot's own scale multiplies the source's volume, 0.5 * 0.5 = 0.25; without a scale
    // the volume counts alone.
    EXPECT_NEAR(backend->played()[0].gain, 0.25f, 1e-5f);
    EXPECT_NEAR(backend->played()[1].gain, 0.5f, 1e-5f);
    frames(16); // past 0.25 s
    EXPECT_EQ(backend->playingCount(), 0u);

    s.play();
    s.playOneShot("shot");
    EXPECT_EQ(backend->playingCount(), 2u);
    // Stopping the source ends its one-shots as well as its clip.
    s.stop();
    EXPECT_EQ(backend->playingCount(), 0u);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioSource& s = makeSource("beep", true);
    // Already true before any frame has run, although the backend gets the play only in the frame
    // below.
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_EQ(backend->played().size(), 1u);
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(backend->playingCount(), 0u);
    s.play(); // a disabled source stays silent
    EXPECT_EQ(backend->played().size(), 1u);
    EXPECT_TRUE(world->log.contains("AUDIO: 'Speaker' cannot play: the source is disabled"));
    s.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_EQ(backend->played().size(), 2u);
    // The source is playing when its object is destroyed, and its voice must be gone after the
    // next frame.
    world->scene().destroy(s.object());
    frames(1);
    EXPECT_EQ(backend->playingCount(), 0u);
}

TEST_F(AudioSourceTest, BadClipsAndGroupsAreLoggedOnce) {
    AudioSource& s = makeSource("missing");
    s.play();
    s.play();
    // A third failure by another route; the count below shows that all of them share a single log
    // line.
    s.playOneShot("missing");
    EXPECT_TRUE(backend->played().empty());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(world->log.count("AUDIO: sound 'missing' not loaded"), 1u);
    EXPECT_TRUE(world->log.contains("missing.wav"));

    s.clip = "beep";
    s.outputGroup = "Voices";
    s.play();
    s.play();
    ASSERT_EQ(backend->played().size(), 2u);
    // Both plays go through, and the missing group is logged for the first of them only.
    EXPECT_EQ(backend->played()[0].group, "") << "an unknown group plays unmixed";
    EXPECT_EQ(world->log.count("unknown mixer group 'Voices'"), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtTheFrameAudioUpdateWithTheVolumesSetThatFrame) {
    // As a menu does: its music wakes with the scene, and its manager sets the stored volume after.
    AudioSource& music = makeSource("beep", true);
    music.outputGroup = "Music";
    // Set after the source has woken but before a frame has run, so the start must use the level
    // of the frame, not that of the waking.
    audio().mixer("Music")->setFloat("MyVolume", -80);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(backend->played().empty()) << "nothing reaches the speakers before the frame's audio";
    frames(1);
    ASSERT_EQ(backend->played().size(), 1u);
    EXPECT_EQ(backend->played()[0].gain, 0.0f) << "not a moment at full volume";
    EXPECT_TRUE(music.isPlaying());

    // Stopped or switched off before its frame, it never starts.
    AudioSource& cancelled = makeSource("beep", true);
    cancelled.stop();
    AudioSource& hidden = makeSource("beep", true);
    hidden.object().setActive(false);
    frames(1);
    // Still the music's single record, so neither of the two pending starts went through.
    EXPECT_EQ(backend->played().size(), 1u);
    EXPECT_FALSE(cancelled.isPlaying());
}

TEST_F(AudioSourceTest, NewBackendStartsSilent) {
    AudioSource& s = makeSource("beep", true);
    auto replacement = std::make_unique<NullAudioBackend>();
    // Kept before the move, which leaves replacement empty; the audio system owns the backend from
    // then on.
    NullAudioBackend* second = replacement.get();
    audio().setBackend(std::move(replacement));
    backend = second; // the old one is gone
    // The source was waiting for its first frame, and the swap drops that pending start too.
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_EQ(second->played().size(), 1u);
}

} // namespace
