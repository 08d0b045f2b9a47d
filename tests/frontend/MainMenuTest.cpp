// The main menu on the real Intro scene: which face a stored game gets, what the play, continue,
// mission and new-game buttons write, the volumes through both mixers, Escape on a sub-panel and
// the slow-motion backdrop.

#include "frontend/AudioManager.h"
#include "frontend/Loader.h"
#include "frontend/myIntroManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/StoredState.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using frontend::myIntroManager;
using platform::SettingsStore;

// Runs on the world's default content. Each test fills the store first and then opens the menu,
// because the menu takes its first state from what is stored.
class MainMenuTest : public ::testing::Test {
protected:
    // The loader's state is static and outlives a world, so it is reset before and after each
    // test; otherwise one test's loads would still be in the next one's report.
    MainMenuTest() { frontend::Loader::reset(); }
    ~MainMenuTest() override { frontend::Loader::reset(); }

    // Opens the menu on the store as it is now and runs its start.
    myIntroManager& openMenu(const std::string& language = "en") {
        // Set before the load, so the menu's start already finds the language. That start runs in
        // the frame below, not in the load itself.
        world.engine->device().setSystemLanguage(language);
        world.store();
        std::vector<std::string> errors;
        EXPECT_TRUE(world.engine->loadSceneNow("Intro", errors)) << (errors.empty() ? "" : errors[0]);
        frame();
        // Belongs to the scene just loaded. A test that opens the menu again must take the new
        // menu and drop the earlier reference.
        auto* menu = world.scene().findObjectOfType<myIntroManager>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    void frame() { world.engine->frame(1.0 / 60.0); }
    // Finds hidden objects too, and gives null for a name the scene does not have.
    platform::SceneObject* object(std::string_view name) {
        return world.scene().findIncludingInactive(name).get();
    }
    // True only if the object and all its parents are active. A hidden object and an unknown name
    // both give false.
    bool shown(std::string_view name) {
        platform::SceneObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    std::string textOf(std::string_view name) { return object(name)->getComponent<platform::Text>()->text; }
    // Presses the button component directly, with no pointer input, so the helper itself insists
    // that the button is on screen. A failed assert ends only this helper, not the test.
    void click(std::string_view buttonName) {
        platform::SceneObject* o = object(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        ASSERT_TRUE(o->activeInHierarchy()) << buttonName << " is not on screen";
        o->getComponent<platform::Button>()->click();
    }
    float mixerVolume(const char* mixer) {
        // Starts at 1, a value no test expects, so a volume that was never read cannot pass for a
        // real one.
        float db = 1.0f;
        EXPECT_TRUE(world.engine->audio().mixer(mixer)->getFloat("MyVolume", db));
        return db;
    }
    SettingsStore& store() { return world.store(); }

    testing_support::TestWorld world;
};

// Belarusian has no rank of its own here and gets the Russian one, while English gets "Rookie".
TEST_F(MainMenuTest, AFirstStartShowsTheFirstPlayFaceAndWritesNothingUntilPlay) {
    for (const auto& [language, rank] :
         {std::pair{"en", "Rookie"}, {"ru", "Новобранец"}, {"be", "Новобранец"}}) {
        SCOPED_TRACE(language);
        // The three passes share one store and the last one's play button wrote to it, so each
        // pass has to begin with an erased store.
        store().deleteAll();
        store().save();
        openMenu(language);
        EXPECT_TRUE(shown("panelFirstPlay"));
        EXPECT_FALSE(shown("panelAlreadyPlayed"));
        EXPECT_FLOAT_EQ(world.engine->time().timeScale, 0.2f);
        // Each key is read both as a number and as a text, whatever its kind: one that was never
        // written gives 0 and an empty string.
        for (const progression::StoredKey& key : progression::kStoredKeys) {
            EXPECT_EQ(store().getInt(key.key), 0) << key.key;
            EXPECT_EQ(store().getString(key.key), "") << key.key;
        }

        click("panelFirstPlay_button_play");
        EXPECT_EQ(store().getInt(progression::kCurrentMission), 1);
        EXPECT_EQ(store().getInt(progression::kPlayerBullets), 5);
        EXPECT_EQ(store().getInt(progression::kPlayerCommonBombs), 2);
        EXPECT_EQ(store().getInt(progression::kUnlockedMissions), 1);
        EXPECT_EQ(store().getString(progression::kPlayerRank), rank);
        // The click writes the store at once, but the scene changes only with the next frame, and
        // first to the loading scene.
        frame();
        EXPECT_EQ(world.engine->activeSceneName(), "Loading");
    }
}

TEST_F(MainMenuTest, AReturningPlayerSeesTheStoredGameAndOnlyTheUnlockedMissions) {
    // The mission in play and the number unlocked differ, 3 and 4, so a panel that went by the
    // wrong one would show.
    store().setInt(progression::kCurrentMission, 3);
    store().setInt(progression::kUnlockedMissions, 4);
    store().setInt("mission3Reward", 1);
    store().setInt(progression::kPlayerScore, -50);
    store().setInt(progression::kPlayerMoney, 120);
    store().setString(progression::kPlayerRank, "Капитан"); // written on a Russian device
    openMenu("en");

    EXPECT_FALSE(shown("panelFirstPlay"));
    EXPECT_TRUE(shown("panelAlreadyPlayed"));
    EXPECT_EQ(textOf("playerScoreText"), "-50");
    EXPECT_EQ(textOf("playerMoneyText"), "120");
    EXPECT_EQ(textOf("panelAchievements_Rank"), "Капитан"); // the stored title is never translated
    EXPECT_EQ(textOf("panelAlreadyPlay_button_continue_text"), "Continue");

    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const glm::vec4 badge =
            object("mission" + std::to_string(n) + "RewardImage")->getComponent<platform::Image>()->color;
        // Only mission 3 has its reward stored, so only its badge is plain white and only its "not
        // earned" line is switched off.
        const bool earned = n == 3;
        EXPECT_EQ(badge == glm::vec4(1.0f), earned);
        EXPECT_EQ(object("panelRewards_P" + std::to_string(n) + "_text1")->activeSelf(), !earned);
        EXPECT_EQ(textOf("panelRewards_P" + std::to_string(n) + "_text1"), "Hasn't earned yet");
        // Asks for the object's own switch, because the panels around these entries are still
        // closed and would make all of them count as hidden. Entries 1 to 4 are on, 5 to 10 off.
        EXPECT_EQ(object("panelM" + std::to_string(n) + "Reward")->activeSelf(), n <= 4);
        EXPECT_EQ(object("panelM" + std::to_string(n) + "chooseMission")->activeSelf(), n <= 4);
    }

    click("panelAlreadyPlay_button_chooseMission");
    EXPECT_TRUE(shown("panelChooseMission"));
    click("panelChooseMission_P2_button1Button");
    // Choosing an earlier mission moves the current one from 3 back to 2 but takes no unlocked
    // mission away.
    EXPECT_EQ(store().getInt(progression::kCurrentMission), 2);
    EXPECT_EQ(store().getInt(progression::kUnlockedMissions), 4);
    frame();
    EXPECT_EQ(world.engine->activeSceneName(), "Loading");
    // The active scene is still the loading one, so the destination is read from the loader's
    // latest report.
    EXPECT_EQ(frontend::Loader::shownProgressReport().back()["target"], "Level1");
}

// Opening the prompt is one step and its yes button another. The menu turns to the other face by
// itself, in the scene already open.
TEST_F(MainMenuTest, TheNewGamePromptErasesEverythingAndTurnsToTheFirstPlayFace) {
    // The values are chosen to differ from 0 and the empty string, which is what an erased key
    // reads as.
    store().setInt(progression::kCurrentMission, 5);
    store().setInt(progression::kMusicVolume, -12);
    store().setString(progression::kPlayerRank, "Rookie");
    openMenu();
    click("panelAlreadyPlay_button_newGame");
    ASSERT_TRUE(shown("panelPromtNewGame"));
    click("panelPromtNewGame_button_yesButton");

    EXPECT_EQ(store().getInt(progression::kCurrentMission), 0);
    EXPECT_EQ(store().getInt(progression::kMusicVolume), 0);
    EXPECT_EQ(store().getString(progression::kPlayerRank), "");
    EXPECT_FALSE(shown("panelPromtNewGame"));
    EXPECT_TRUE(shown("panelFirstPlay"));
    EXPECT_FALSE(shown("panelAlreadyPlayed"));
    EXPECT_EQ(world.engine->activeSceneName(), "Intro");
}

TEST_F(MainMenuTest, VolumesFollowTheSlidersLiveAndOnlySaveStoresThem) {
    store().setInt(progression::kMusicVolume, -30);
    store().setInt(progression::kSoundsVolume, -200); // out of range: the slider clamps it
    // Good until the menu is opened again near the end; after that the slider is looked up in the
    // new scene.
    myIntroManager& menu = openMenu();
    EXPECT_FLOAT_EQ(mixerVolume("Music"), -30.0f);
    EXPECT_FLOAT_EQ(mixerVolume("Sounds"), myIntroManager::kMinVolume);

    click("buttonSettings");
    ASSERT_TRUE(shown("panelSettings"));
    // The sliders move in whole decibels, so what is heard is what is stored.
    menu.musicSlider->setValue(-20.4f);
    // The music slider turns -20.4 into -20 and the sounds slider keeps -7, and both mixers follow
    // before anything is saved.
    menu.soundsSlider->setValue(-7.0f);
    EXPECT_FLOAT_EQ(mixerVolume("Music"), -20.0f);
    EXPECT_FLOAT_EQ(mixerVolume("Sounds"), -7.0f);
    EXPECT_EQ(store().getInt(progression::kMusicVolume), -30) << "moving a slider stores nothing";
    click("panelSettings_button_saveButton");
    EXPECT_EQ(store().getInt(progression::kMusicVolume), -20);
    EXPECT_EQ(store().getInt(progression::kSoundsVolume), -7);
    EXPECT_FALSE(shown("panelSettings"));
    // A value between two whole decibels is stored to the nearest, a half to the even one.
    for (const auto& [value, stored] : {std::pair{-20.5f, -20}, {-21.5f, -22}, {-0.4f, 0}, {-79.6f, -80}})
        EXPECT_EQ(myIntroManager::storedVolume(value), stored) << value;

    click("buttonSettings");
    // Cancel keeps the new mixer value for this visit; the next start goes back to the stored one.
    menu.musicSlider->setValue(-60.0f);
    // The stored value is still the -20 saved above. The mixer stays at -60 until the menu starts
    // again and sets it from the store.
    click("panelSettings_button_cancelButton");
    EXPECT_FLOAT_EQ(mixerVolume("Music"), -60.0f);
    openMenu();
    EXPECT_FLOAT_EQ(mixerVolume("Music"), -20.0f);
    EXPECT_FLOAT_EQ(world.scene().findObjectOfType<myIntroManager>()->musicSlider->value(), -20.0f);
}

TEST_F(MainMenuTest, EscapeClosesTheOpenSubPanel) {
    // A stored mission brings up the returning player's face, which holds three of the four
    // buttons below.
    store().setInt(progression::kCurrentMission, 2);
    openMenu();
    for (const char* button : {"buttonSettings", "panelAlreadyPlay_button_rewards",
                               "panelAlreadyPlay_button_chooseMission", "panelAlreadyPlay_button_newGame"}) {
        SCOPED_TRACE(button);
        click(button);
        // The key is let go and another frame run, so that the next pass gives a new press and not
        // one key held down.
        world.engine->input().key(platform::Key::Escape, true);
        frame();
        world.engine->input().key(platform::Key::Escape, false);
        frame();
        // Looks at all four sub-panels after each press, and then that the face behind them stayed
        // open.
        for (const char* panel : {"panelSettings", "panelRewards", "panelChooseMission", "panelPromtNewGame"})
            EXPECT_FALSE(shown(panel)) << panel;
        EXPECT_TRUE(shown("panelAlreadyPlayed"));
    }
}

TEST_F(MainMenuTest, TheBackdropExplodesInSlowMotionAndButtonsClick) {
    openMenu();
    const auto playing = [&](const char* name) {
        return object(name)->getComponent<platform::ParticleEffect>()->isPlaying();
    };
    // 0.5 s of game time at a time scale of 0.2 is 2.5 s of real time.
    world.run(2.3);
    // 2.3 s of real time is 0.46 s of game time, just short of the blast.
    EXPECT_FALSE(playing("smallExplosion1"));
    // The lambda below uses the instance without checking it, so the test stops here if there is
    // none.
    ASSERT_TRUE(frontend::AudioManager::instance());
    // Asks the source of the first record of that name. A name not in the list or a record without
    // a source counts as not heard.
    const auto heard = [](const char* name) {
        const auto& sounds = frontend::AudioManager::instance()->sounds;
        const auto s = std::find_if(sounds.begin(), sounds.end(),
                                    [&](const frontend::Sound& r) { return r.name == name; });
        return s != sounds.end() && s->source && s->source->isPlaying();
    };
    EXPECT_FALSE(heard("vzrivSmall1"));
    // Brings the total to 2.7 s, or 0.54 s of game time, so the first small blast has gone off and
    // the big one is still to come.
    world.run(0.4);
    EXPECT_TRUE(playing("smallExplosion1"));
    EXPECT_TRUE(heard("vzrivSmall1")) << "the blast is heard as well as seen";
    EXPECT_FALSE(playing("bigExplosion1"));

    click("buttonSettings");
    // The click sound starts within the click itself; no frame is run in between.
    EXPECT_TRUE(heard("zatvor"));
}

} // namespace
