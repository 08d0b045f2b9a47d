/*
 * Checks what the director's start-up makes of saved values, scene references and device settings,
 * and which state its first steps lead to. The fixture creates the world and adds the director
 * without starting it, so a test can still write store keys and assign references before startUp()
 * runs the pending starts. Results are read back from the director's fields, the store, the scene
 * objects and the captured log. Stepping the world after that drives the mission flow, while
 * panels are closed by calling their component's operation by name.
 */
#include "battle/BattleTypes.h"
#include "battle/ClosePanelDarkOut.h"
#include "battle/LevelMenuUIHandler.h"
#include "battle/Scene1Manager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/internal/SceneInternals.h"
#include "platform/store/SettingsStore.h"
#include "support/DirectorLabels.h"
#include "support/SoundRegistry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;
using platform::LocalDateTime;

namespace {

// With this date, yesterday is 29 February. Date arithmetic that forgot the leap day would take 28
// February for yesterday and fail the gift cases.
const LocalDateTime kToday{2024, 3, 1, 9, 30, 0}; // the day after a leap day

// A battle scene with a director whose start-up has not run yet: the test fills the store and the
// references first, then calls startUp().
struct Battle {
    // The battle types are registered before the director component is added. Date and language
    // are defaults that a test may still replace, as long as it does so before startUp().
    Battle() {
        battle::registerBattleTypes();
        world.store();
        world.engine->device().setToday(kToday);
        world.engine->device().setSystemLanguage("en");
        director = &world.scene().createObject(Scene1Manager::kObjectName).addComponent<Scene1Manager>();
        // Start-up runs at the first pending starts, so references set before then are seen.
    }
    // The scene owns the new object, so the returned reference is good for as long as the
    // fixture's world. Passing false gives an object that start-up has to switch on itself, or one
    // that must stay hidden.
    platform::SceneObject& object(const char* name, bool active = true) {
        auto& o = world.scene().createObject(name);
        o.setActive(active);
        return o;
    }
    platform::Text& label(const char* name) { return object(name).addComponent<platform::Text>(); }
    // Labels go in before the pending starts run, because start-up writes the stored counts into
    // them. References or store keys set after this call come too late for start-up to see.
    void startUp() {
        testing_support::giveDirectorLabels(*director);
        platform::SceneInternals::runPendingStarts(world.scene());
    }

    testing_support::TestWorld world;
    // Points to a component owned by the world's scene, so it must not be used beyond the life of
    // this fixture.
    Scene1Manager* director = nullptr;
};

// Everything start-up should reset is first given a wrong value, so a check can't pass merely
// because a default was already right. The stored numbers all differ, which exposes a value that
// lands in the wrong field or label.
TEST(BattleStartupTest, PreparesTimeSceneInventoryAndState) {
    Battle b;
    auto& store = b.world.store();
    store.setInt("musicVolume", -12);
    store.setInt("currentMission", 3);
    // A negative score is neither clamped nor hidden: it has to reach both the field and the label
    // as -40.
    store.setInt("playerScore", -40);
    store.setInt("playerMoney", 250);
    store.setInt("playerBullets", 5);
    store.setInt("playerCommonBombs", 2);
    store.setString("playerRank", "Rookie");
    store.setInt("unlockedMissions", 4);
    store.setInt("playerTesla", 1);
    store.setInt("playerTeplo", 7);
    b.world.engine->time().timeScale = 0.5f;

    Scene1Manager& m = *b.director;
    m.missionComleted = m.playerPlaneIsPaused = m.enemyPlaneIsPaused = m.M6DoReward = true;
    m.enemyPlaneThrottleValue = 3.0f;
    m.tank2Status = battle::TANK2Status::HOD3_done;
    m.gameStatus = GameStatus::MISSION_RELOADING;
    // The jeep starts active and must end hidden, while the clouds and the fade panel start
    // inactive and must end shown.
    auto& jeep = b.object("enemyHammer1");
    auto& clouds = b.object("clouds", false);
    auto& fade = b.object("panelDarkOut", false);
    auto& plane = b.object("playerPlane1");
    // No director reference is set to the light. It hangs below the plane, and it must go dark
    // while the plane itself stays active.
    auto& light = b.world.scene().createObject("PointLight", &plane.transform());
    // Also assigned to a director reference, yet it must stay active: the clean-up hides chosen
    // objects, not everything the director refers to.
    auto& unrelated = b.object("churchBuilding");
    m.enemyHammer1 = jeep;
    m.clouds = clouds;
    m.panelDarkOut = fade;
    m.playerPlane1 = plane;
    m.churchBuilding = unrelated;
    platform::Text& score = b.label("playerScoreText");
    platform::Text& money = b.label("playerMoneyText");
    platform::Text& bullets = b.label("playerBulletsCountText");
    platform::Text& bombs = b.label("playerCommonBombsCountText");
    platform::Text& tesla = b.label("playerTeslaCountText");
    platform::Text& teplo = b.label("playerTeploCountText");
    m.playerScoreText = score;
    m.playerMoneyText = money;
    m.playerBulletsCountText = bullets;
    m.playerCommonBombsCountText = bombs;
    m.playerTeslaCountText = tesla;
    m.playerTeploCountText = teplo;

    b.startUp();

    const platform::Time& time = b.world.engine->time();
    EXPECT_EQ(time.targetFrameRate, 60);
    EXPECT_EQ(time.timeScale, 1.0f);
    EXPECT_EQ(time.sleepTimeout, -1);
    EXPECT_FALSE(m.missionComleted || m.playerPlaneIsPaused || m.enemyPlaneIsPaused || m.M6DoReward);
    EXPECT_EQ(m.enemyPlaneThrottleValue, 0.0f);
    EXPECT_EQ(m.tank2Status, battle::TANK2Status::IDLE);
    EXPECT_EQ(m.gameStatus, GameStatus::SCENE_STARTED);

    EXPECT_FALSE(jeep.activeSelf());
    EXPECT_TRUE(clouds.activeSelf());
    EXPECT_TRUE(fade.activeSelf());
    EXPECT_FALSE(light.activeSelf());
    EXPECT_TRUE(plane.activeSelf());
    EXPECT_TRUE(unrelated.activeSelf());
    // Missing references are skipped, each with one line.
    EXPECT_EQ(b.world.log.count("DIRECTOR: start-up: panelGiftMoney100 is not set"), 1u);
    EXPECT_EQ(b.world.log.count("DIRECTOR: start-up: playerPlane2 is not set"), 1u);

    // The variable is reused for both mixers. It holds -12 after the first read, so the 0 expected
    // from the second must really come from the Sounds mixer.
    float volume = 0;
    ASSERT_TRUE(b.world.engine->audio().mixer("Music")->getFloat("MyVolume", volume));
    EXPECT_EQ(volume, -12.0f);
    // The sound effects keep their own volume.
    ASSERT_TRUE(b.world.engine->audio().mixer("Sounds")->getFloat("MyVolume", volume));
    EXPECT_EQ(volume, 0.0f);

    EXPECT_EQ(m.inventoryCurrentMission, 3);
    EXPECT_EQ(m.inventoryUnlockedMissions, 4);
    EXPECT_EQ(m.inventoryPlayerRank, "Rookie");
    // Ties a director field to its label and the text expected of both. The field is converted to
    // text, so one string checks the two.
    struct Count {
        int field;
        const platform::Text& label;
        const char* shown;
    };
    for (const Count& c :
         {Count{m.inventoryPlayerScore, score, "-40"}, Count{m.inventoryPlayerMoney, money, "250"},
          Count{m.inventoryPlayerBullets, bullets, "5"}, Count{m.inventoryPlayerCommonBombs, bombs, "2"},
          Count{m.inventoryPlayerTesla, tesla, "1"}, Count{m.inventoryPlayerTeplo, teplo, "7"}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(std::to_string(c.field), c.shown);
        EXPECT_EQ(c.label.text, c.shown);
    }
}

// Today is 2024-03-01, so 02-29 is one day back and earns the gift. The same day, two days back
// (02-28), a date in the future, an absent key and unreadable text earn nothing.
TEST(BattleStartupTest, DailyGiftOnlyTheDayAfterADayOfPlay) {
    struct Case {
        std::optional<std::string> lastPlayed; // nothing: the key is absent
        bool gift;
        const char* logged; // "" when nothing is expected
    };
    for (const Case& c :
         {Case{"2024-02-29", true, ""}, Case{"2024-03-01", false, ""}, Case{"2024-02-28", false, ""},
          Case{std::nullopt, false, ""}, Case{"2024-03-02", false, ""},
          Case{"yesterday", false, "String 'yesterday' was not recognized as a valid date."}}) {
        SCOPED_TRACE(c.lastPlayed.value_or("(absent)"));
        Battle b;
        if (c.lastPlayed)
            b.world.store().setString("lastDatePlayed", *c.lastPlayed);
        // Added before start-up, which disables it when the gift panel opens.
        platform::Component& registry = frontend_test::addSoundRegistry(b.world.scene());
        auto& gift = b.object("panelGiftMoney100", false);
        b.director->panelGiftMoney100 = gift;
        auto& menu = b.object("LevelMenu").addComponent<battle::LevelMenuUIHandler>();
        // Director and menu share one panel: start-up shows it through the director's reference,
        // and the menu's operation closes it.
        menu.panelGiftMoney100 = gift;

        b.startUp();

        // The panel is shown after the clean-up hid it, and the sounds wait behind it.
        EXPECT_EQ(gift.activeSelf(), c.gift);
        EXPECT_EQ(registry.enabled(), !c.gift);
        if (*c.logged) {
            EXPECT_TRUE(b.world.log.contains(c.logged));
        }
        // Today's date is written and saved in every case, with or without a gift, and it also
        // replaces text that could not be read as a date.
        EXPECT_EQ(b.world.store().getString("lastDatePlayed"), "2024-03-01");
        EXPECT_FALSE(b.world.store().hasUnsavedChanges());

        if (c.gift) {
            ASSERT_TRUE(menu.callOperation("ClosePanelGiftMoney100"));
            EXPECT_FALSE(gift.activeSelf());
            EXPECT_FALSE(registry.enabled()); // stays paused until an advert closes
            // Neither score nor money was stored, so these amounts are the gift itself: 150 points
            // and 100 money. The score must change in the director's field as well as in the
            // store.
            EXPECT_EQ(b.director->inventoryPlayerScore, 150);
            EXPECT_EQ(b.world.store().getInt("playerScore"), 150);
            EXPECT_EQ(b.world.store().getInt("playerMoney"), 100);
            EXPECT_FALSE(b.world.store().hasUnsavedChanges());
        }
    }
}

// The lines of the advert requests, in order.
std::vector<std::string> advertLines(const platform::LogCapture& log) {
    // Matches on the start of the line and keeps log order. Callers compare the whole list, so an
    // extra, missing or reordered request fails the test.
    std::vector<std::string> out;
    for (const auto& line : log.sink().lines())
        if (line.text.starts_with("ADS: ") || line.text.starts_with("GOOGLE_ADS"))
            out.push_back(line.text);
    return out;
}

// The language decides the rewarded and interstitial requests. The banner is the same Yandex one
// in both lists.
TEST(BattleStartupTest, LanguagePicksTheAdvertNetwork) {
    const std::vector<std::string> yandex = {
        "ADS: Yandex rewarded requested (unit demo-rewarded-yandex)",
        "ADS: Yandex interstitial requested (unit demo-interstitial-yandex)",
        "ADS: Yandex banner requested (unit demo-banner-yandex, flexible 320x50 at bottom-left)",
    };
    // Google's requests carry the build's keywords.
    const std::vector<std::string> google = {
        "ADS: Google initialised (local stand-in)",
        "GOOGLE_ADS initialized successfuly: local stand-in ready",
        "ADS: Google rewarded requested (unit ca-app-pub-3940256099942544/5224354917, keywords air war game)",
        "ADS: Google interstitial requested (unit ca-app-pub-3940256099942544/1033173712, keywords air war "
        "game)",
        "ADS: Yandex banner requested (unit demo-banner-yandex, flexible 320x50 at bottom-left)",
    };
    struct Case {
        const char* systemLanguage;
        GameLanguage language;
        const std::vector<std::string>& adverts;
    };
    // Both "ru" and "be" select Russian, and "BE" shows that letter case doesn't matter there.
    // Other codes, "uk" and an empty one included, fall back to English.
    for (const Case& c : {Case{"ru", GameLanguage::RUS, yandex}, Case{"be", GameLanguage::RUS, yandex},
                          Case{"BE", GameLanguage::RUS, yandex}, Case{"en", GameLanguage::ENG, google},
                          Case{"uk", GameLanguage::ENG, google}, Case{"", GameLanguage::ENG, google}}) {
        SCOPED_TRACE(c.systemLanguage);
        Battle b;
        // Replaces the fixture's "en" in time, since start-up has not read the language yet.
        b.world.engine->device().setSystemLanguage(c.systemLanguage);
        b.startUp();
        EXPECT_EQ(b.director->gameLanguage, c.language);
        EXPECT_EQ(advertLines(b.world.log), c.adverts);
    }
}

// The flow advances one state a step: the first goes from SCENE_STARTED to START_Begin and turns
// mission 0 into 1, saving it, and the second picks the intro.
TEST(BattleStartupTest, FirstStepsRepairMissionZeroAndPickTheIntro) {
    Battle b;
    b.startUp(); // "currentMission" absent: read as 0
    Scene1Manager& m = *b.director;
    b.world.steps(1);
    EXPECT_EQ(m.gameStatus, GameStatus::START_Begin);
    EXPECT_EQ(m.inventoryCurrentMission, 1);
    EXPECT_EQ(b.world.store().getInt("currentMission"), 1);
    EXPECT_FALSE(b.world.store().hasUnsavedChanges());
    b.world.steps(1);
    EXPECT_EQ(m.gameStatus, GameStatus::INTRO_MISSION1_Begin);

    struct Case {
        int mission;
        // Kept as a plain number, so the test also pins the numeric values of the states. For
        // missions 11 and -2 the expected 1 is START_Begin itself, meaning no intro was chosen.
        int intro; // the state after START_Begin
    };
    for (const Case& c : {Case{1, 2}, Case{2, 17}, Case{3, 26}, Case{4, 32}, Case{5, 56}, Case{6, 65},
                          Case{7, 72}, Case{8, 81}, Case{9, 90}, Case{10, 97}, Case{11, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.mission);
        // 42 matches no case, so finding it unchanged afterwards proves that the steps did not
        // write the mission to the store.
        b.world.store().setInt("currentMission", 42); // only a mission of 0 is written back
        b.world.store().save();
        // Set directly on the director because start-up, which loads it from the store, does not
        // run again in this loop. Rewinding the state below replays the same two steps.
        m.inventoryCurrentMission = c.mission;
        m.gameStatus = GameStatus::SCENE_STARTED;
        b.world.steps(1);
        EXPECT_EQ(m.gameStatus, GameStatus::START_Begin);
        b.world.steps(1);
        EXPECT_EQ(static_cast<int>(m.gameStatus), c.intro);
        EXPECT_EQ(m.inventoryCurrentMission, c.mission);
        EXPECT_EQ(b.world.store().getInt("currentMission"), 42);
    }
    // A mission outside 1..10 keeps the flow waiting at START_Begin.
    b.world.steps(5);
    EXPECT_EQ(m.gameStatus, GameStatus::START_Begin);
}

// Start-up is not run here, so the closer must work without the director.
TEST(BattleStartupTest, FadePanelClosesItself) {
    Battle b;
    auto& fade = b.object("panelDarkOut");
    auto& closer = fade.addComponent<battle::ClosePanelDarkOut>();
    // The closer sits on the very object it hides, so the operation deactivates its own owner.
    closer.panel = fade;
    ASSERT_TRUE(closer.callOperation("closePanel"));
    EXPECT_FALSE(fade.activeSelf());
}

} // namespace
