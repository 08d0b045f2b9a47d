// Missions 1 to 5 on the real battle scene: what each intro sets up, the bonus conditions at their
// boundaries with what a completion pays and stores, mission 2's barrel taps, and mission 4's waves
// on the doubled clock across a reload.

#include "battle/Missions.h"
#include "battle/Scene1Manager.h"
#include "frontend/AudioManager.h"
#include "platform/Reflection.h"
#include "platform/Time.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/HelicopterManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using battle::GameLanguage;
using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Level1 with that mission stored, started up and through its first states.
Ref<Scene1Manager> startMission(testing_support::TestWorld& world, int mission) {
    // Both values must be stored before the level starts, because the director takes them over at
    // start-up. With a rank stored, the objectives begin with "Sergeant, ..." and can be compared
    // exactly. After the three steps mission 1 waits in its objective panel, while mission 5 is
    // already in its cut scene.
    world.store().setInt(progression::kCurrentMission, mission);
    world.store().setString(progression::kPlayerRank, "Sergeant");
    Ref<Scene1Manager> m = testing_support::startLevel1(world);
    world.steps(3);
    return m;
}

// Runs the director through one state's handler, in the given language.
void runState(testing_support::TestWorld& world, Scene1Manager& m, GameStatus state,
              GameLanguage language = GameLanguage::ENG) {
    // The language goes first, since the handler picks its texts as it runs. Every call sets it,
    // so one without a language goes back to English. One step runs the handler of the given
    // state; a state it moves on to is handled in the next step.
    m.gameLanguage = language;
    m.gameStatus = state;
    world.steps(1);
}

// Mission 4's wave count lives for the whole process; every test leaves it as it found it.
struct Missions : ::testing::Test {
    // Both counters are static members that belong to no scene, which is how mission 4 carries
    // them across a reload and also how one test could disturb the next. GoogleTest calls TearDown
    // even after a failed ASSERT, so the old values come back in that case too.
    void SetUp() override {
        savedWaves = frontend::AudioManager::M4WavesCompleted;
        savedBullets = frontend::AudioManager::M4BulletsUsedForBonus;
    }
    void TearDown() override {
        frontend::AudioManager::M4WavesCompleted = savedWaves;
        frontend::AudioManager::M4BulletsUsedForBonus = savedBullets;
    }
    // These members pass on the fixture's own world. Inside the fixture the name runState means
    // the member, which hides the free function, so a test with a world of its own has to write
    // ::runState.
    Ref<Scene1Manager> start(int mission) { return startMission(world, mission); }
    void runState(Scene1Manager& m, GameStatus state, GameLanguage language = GameLanguage::ENG) {
        ::runState(world, m, state, language);
    }

    // GoogleTest builds a new fixture for each test, so every test has a fresh engine and store;
    // the two saved counters are what would otherwise leak between tests.
    testing_support::TestWorld world;
    int savedWaves = 0;
    int savedBullets = 0;
};

// ---- intros ----------------------------------------------------------------------------------------------

struct IntroCase {
    int mission;
    GameStatus begin;    // the set-up state
    GameStatus waitsIn;  // where it then waits
    const char* panel;   // the objective panel shown
    const char* label;   // and its text
    const char* english; // the text after the rank, as it starts
    glm::vec2 plane1;    // x and z; y is the flight height
    bool plane1Active;
    bool plane2Active;
    // The names in both lists are those of the director's fields, as fieldNames works them out
    // below, and not the names of the scene's objects. The order counts.
    std::vector<std::string> enemies; // EnemyCharecters afterwards
    std::vector<std::string> players; // PlayerCharecters afterwards
};

// A player's first mission has no rank yet: the objective then starts at its first word, capitalised
// in either alphabet, instead of with the comma that follows a rank.
TEST(ObjectiveText, StartsWithTheRankOrElseWithACapitalisedFirstWord) {
    // The mission texts are written to follow a rank and so begin with a comma. An empty rank
    // drops the comma and space and capitalises the next letter: ", our intelligence found"
    // becomes "Our intelligence found". Cyrillic letters take two bytes in UTF-8, so changing the
    // first byte alone would not do. A text without the leading comma comes back as it is,
    // lower-case start included.
    const struct {
        std::string rank;
        std::string_view text;
        std::string starts;
    } cases[] = {
        {"Sergeant", battle::kM1English, "Sergeant, our intelligence"},
        {"", battle::kM1English, "Our intelligence found"},
        {"", battle::kM1Russian, "Разведка обнаружила"},
        {"", battle::kM2Russian, "Враг разбросал"},
        {"", battle::kM5Russian, "Необходимо прорвать"},
        {"", battle::kM8Russian, "Разведка территории"},
        {"", "already a sentence", "already a sentence"},
    };
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the text begins with the expected words. The same idiom checks the objective texts in
    // the tests below.
    for (const auto& c : cases)
        EXPECT_EQ(battle::objectiveText(c.rank, c.text).rfind(c.starts, 0), 0u)
            << battle::objectiveText(c.rank, c.text);
}

TEST_F(Missions, EachIntroPlacesItsPlanesNamesItsEnemiesAndShowsItsObjective) {
    // One scene goes through all the rows, so what one intro leaves behind is what the next one
    // finds. Mission 3 leaves both planes showing and mission 4 expects them hidden: its intro has
    // to hide them itself and cannot count on the scene's defaults.
    const std::vector<IntroCase> cases = {
        {1,
         GameStatus::INTRO_MISSION1_Begin,
         GameStatus::INTRO_MISSION1_Continue,
         "panelMission1Info",
         "M1TargetText",
         ", our intelligence found an enemy military jeep",
         {-508, -15},
         false,
         false,
         {"enemyHammer1"},
         {"playerPlane1"}},
        {2,
         GameStatus::INTRO_MISSION2_Begin,
         GameStatus::INTRO_MISSION2_Continue,
         "panelMission2Info",
         "M2TargetText",
         ", the enemy scattered barrels of poison",
         {-508, -15},
         false,
         false,
         {"enemyHammer1"},
         {"playerPlane1"}},
        {3,
         GameStatus::INTRO_MISSION3_Begin,
         GameStatus::INTRO_MISSION3_Continue,
         "panelMission3Info",
         "M3TargetText",
         ", two enemy tanks were found",
         {-508, 0},
         true,
         true,
         {"enemyTank1", "enemyTank2"},
         {"playerPlane1", "playerPlane2"}},
        {4,
         GameStatus::INTRO_MISSION4_WAVE1_Begin,
         GameStatus::INTRO_MISSION4_WAVE1_Continue,
         "panelMission4Info",
         "M4TargetText",
         ", rapidly approaching air and ground",
         {-508, 0},
         false,
         false,
         {"enemyHammer1"},
         {"playerPlane1", "playerPlane2"}},
        {5,
         GameStatus::INTRO_MISSION5_Begin,
         GameStatus::INTRO_MISSION5_Continue,
         "panelMission5Info",
         "M5TargetText",
         ", it is necessary to break through",
         {-287, 0},
         true,
         true,
         {"M5enemyPlane1", "M5enemyPlane2", "M5enemyPlane3"},
         {"playerPlane1", "playerPlane2"}},
    };
    // The count is shared by the whole process, so it is set to zero here to have mission 4's row
    // run as on a first attempt.
    frontend::AudioManager::M4WavesCompleted = 0;
    Ref<Scene1Manager> m = start(1);
    ASSERT_TRUE(m);
    // Copies, because the intros rewrite the director's lists. Without putting them back, a row
    // would start from what the one before had left, such as a list cut down to the jeep.
    const auto sceneEnemies = m->EnemyCharecters;
    const auto scenePlayers = m->PlayerCharecters;
    for (const IntroCase& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        m->EnemyCharecters = sceneEnemies; // each intro starts from the scene's lists
        m->PlayerCharecters = scenePlayers;
        runState(*m, c.begin);
        EXPECT_EQ(m->gameStatus, c.waitsIn);
        const float h = m->playerPlanesAirHeight;
        // The row's vec2 holds x and z, so mission 1's {-508, -15} means (-508, h, -15). Exact
        // comparison works because the intro places the plane there directly instead of moving it
        // there.
        EXPECT_EQ(m->playerPlane1->transform().position(), glm::vec3(c.plane1.x, h, c.plane1.y));
        EXPECT_EQ(m->playerPlane1->activeSelf(), c.plane1Active);
        EXPECT_EQ(m->playerPlane2->activeSelf(), c.plane2Active);
        const std::pair<const char*, Ref<SceneObject>> known[] = {
            {"playerPlane1", m->playerPlane1},   {"playerPlane2", m->playerPlane2},
            {"enemyHammer1", m->enemyHammer1},   {"enemyTank1", m->enemyTank1},
            {"enemyTank2", m->enemyTank2},       {"M5enemyPlane1", m->M5enemyPlane1},
            {"M5enemyPlane2", m->M5enemyPlane2}, {"M5enemyPlane3", m->M5enemyPlane3}};
        const auto fieldNames = [&](const std::vector<Ref<SceneObject>>& list) {
            std::vector<std::string> names;
            for (const auto& o : list) {
                // An object starts out as "?" and gets a name if it matches a known field. One
                // that does not belong in the list then shows up in the comparison instead of
                // being left out unnoticed.
                names.push_back("?");
                for (const auto& [field, ref] : known)
                    if (o == ref)
                        names.back() = field;
            }
            return names;
        };
        const std::vector<std::string> enemies = fieldNames(m->EnemyCharecters);
        const std::vector<std::string> players = fieldNames(m->PlayerCharecters);
        EXPECT_EQ(enemies, c.enemies);
        EXPECT_EQ(players, c.players);
        Ref<SceneObject> panel = world.scene().find(c.panel);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->activeSelf());
        Ref<SceneObject> label = world.scene().find(c.label);
        ASSERT_TRUE(label);
        const std::string& text = label->getComponent<platform::Text>()->text;
        EXPECT_EQ(text.rfind(std::string("Sergeant") + c.english, 0), 0u) << text;
        // Closed by hand: the End state that takes the panel away is not run in this loop, and the
        // panel would otherwise stay open through the next row.
        panel->setActive(false);
    }
    // Mission 5 (the last case): the second plane 40 m beside the first, the enemies at their posts.
    const float h = m->playerPlanesAirHeight;
    EXPECT_EQ(m->playerPlane2->transform().position(), glm::vec3(-287, h, -40));
    EXPECT_EQ(m->M5enemyPlane2->transform().position(), glm::vec3(-84, h, -5));
    EXPECT_EQ(m->M5enemyPlane3->transform().position(), glm::vec3(-61, h, -51));
    EXPECT_TRUE(m->M5barrel->activeSelf());
    EXPECT_FALSE(m->enemyTank1->activeSelf());
}

TEST_F(Missions, ObjectiveTextsAreExactInBothLanguages) {
    Ref<Scene1Manager> m = start(1);
    ASSERT_TRUE(m);
    // The rank is put in front as stored, so it stays "Sergeant" even before a Russian text. Line
    // breaks are part of the comparison: this text uses plain newlines, while mission 3's English
    // one has carriage returns as well.
    runState(*m, GameStatus::INTRO_MISSION1_Begin, GameLanguage::RUS);
    EXPECT_EQ(m->M1TargetText->text,
              "Sergeant, разведка обнаружила на нашей территории вражеский военный джип. Необходимо его "
              "уничтожить, пока он не натворил бед.\n\nУничтожьте вражеский военный джип");
    runState(*m, GameStatus::INTRO_MISSION3_Begin, GameLanguage::ENG);
    EXPECT_EQ(m->M3TargetText->text, "Sergeant, two enemy tanks were found on our territory. They intend to "
                                     "destroy civilian buildings.\r\n\r\n\r\nDestroy enemy tanks");
    runState(*m, GameStatus::INTRO_MISSION5_Begin, GameLanguage::RUS);
    EXPECT_EQ(m->M5TargetText2->text.rfind("Вражескими самолетами управляет Искусственный Интеллект.", 0),
              0u);
    EXPECT_EQ(m->M5TargetText->text.rfind("Sergeant, необходимо прорвать оборону ущелья", 0), 0u);
    // The same intro runs a second time in the other language, which shows that the texts are
    // chosen anew on each run and are not fixed by the first.
    runState(*m, GameStatus::INTRO_MISSION5_Begin, GameLanguage::ENG);
    EXPECT_EQ(m->M5TargetText2->text.rfind("Artificial Intelligence controls enemy planes.", 0), 0u);
    // No rank stored yet: the text starts at its first word, not at the comma after a rank.
    m->inventoryPlayerRank.clear();
    runState(*m, GameStatus::INTRO_MISSION2_Begin, GameLanguage::ENG);
    EXPECT_EQ(m->M2TargetText->text.rfind("The enemy scattered", 0), 0u);
}

TEST_F(Missions, MissionOneCutScenesRunFromTheObjectivePanelToThePlayersTurn) {
    Ref<Scene1Manager> m = start(1);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->gameStatus, GameStatus::INTRO_MISSION1_Continue);
    // From here the flow has to move by itself. The two steps take it through End into the first
    // clip, by which time the drones exist and the clip's camera is live.
    m->setState_INTRO_MISSION1_End();
    world.steps(2);
    EXPECT_EQ(world.scene().findAllWithTag("enemyDrone").size(), 2u) << "red and yellow drones";
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION1_ANIMATION1_Continue);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCam_Intro_Mission1_Anim1);
    EXPECT_FALSE(m->panelMission1Info->activeSelf()) << "the objective panel leaves with its button";
    // Each clip's last event moves the flow on once; the three together end in the player's turn.
    std::vector<GameStatus> seen{m->gameStatus};
    // The limit is 1200 frames of 1/60 s, or 20 s, so a clip whose end event never comes makes the
    // test fail and not hang. Frames this short also matter for the record: Begin and End states
    // pass quickly, and looking less often could miss them.
    for (int frame = 0; frame < 60 * 20 && m->gameStatus != GameStatus::PLAYER_CHOOSING_PLANE_Continue;
         ++frame) {
        world.run(1.0 / 60);
        // A state is noted when it differs from the last one noted, so long waits take one entry,
        // and a state entered a second time would appear twice and break the comparison. The list
        // starts with one entry, which keeps back() valid.
        if (m->gameStatus != seen.back())
            seen.push_back(m->gameStatus);
    }
    using S = GameStatus;
    const std::vector<GameStatus> expected = {
        S::INTRO_MISSION1_ANIMATION1_Continue, S::INTRO_MISSION1_ANIMATION1_End,
        S::INTRO_MISSION1_ANIMATION2_Begin,    S::INTRO_MISSION1_ANIMATION2_Continue,
        S::INTRO_MISSION1_ANIMATION2_End,      S::INTRO_MISSION1_ANIMATION3_Begin,
        S::INTRO_MISSION1_ANIMATION3_Continue, S::INTRO_MISSION1_ANIMATION3_End,
        S::PLAYER_CHOOSING_PLANE_Begin,        S::PLAYER_CHOOSING_PLANE_Continue};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(m->playerPlane1->activeSelf());
    EXPECT_FALSE(m->panelDarkIn->activeSelf());
}

TEST_F(Missions, MissionFiveCutSceneEndsInTheMissionsSetUp) {
    Ref<Scene1Manager> m = start(5);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION5_ANIMATION1_Continue);
    EXPECT_TRUE(m->M5IntroModels->activeSelf());
    // 8 s is longer than the cut scene. Its end must take away the models and lead into the same
    // set-up state that the intro test enters directly.
    world.run(8.0);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION5_Continue);
    EXPECT_FALSE(m->M5IntroModels->activeSelf());
    // The briefing's two texts are two pages: Next shows the second, whose button starts the mission.
    ASSERT_TRUE(m->panelMission5Info && m->panelMission5Info2);
    EXPECT_TRUE(m->panelMission5Info->activeSelf());
    EXPECT_FALSE(m->panelMission5Info2->activeSelf());
    // Returns null when the button is not on screen, as well as when the object has no Button.
    // That lets the next check use null to say that the start cannot be reached from the first
    // page.
    const auto button = [&](const char* name) {
        Ref<SceneObject> o = world.scene().find(name);
        return o ? o->getComponent<platform::Button>() : nullptr;
    };
    EXPECT_EQ(button("buttonMission5Start"), nullptr) << "the start is on the second page only";
    ASSERT_NE(button("buttonMission5Next"), nullptr);
    button("buttonMission5Next")->click();
    world.steps(1);
    // Next turns the page and leaves the state alone. If it moved the flow on, the mission would
    // start with the second page unread.
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION5_Continue);
    EXPECT_FALSE(m->panelMission5Info->activeSelf());
    EXPECT_TRUE(m->panelMission5Info2->activeSelf());
    EXPECT_TRUE(m->M5TargetText2->object().activeInHierarchy());
    platform::Button* start = button("buttonMission5Start");
    ASSERT_NE(start, nullptr);
    // The explanation's box ends above the button.
    const platform::ScreenRect text =
        m->M5TargetText2->object().getComponent<platform::UiRect>()->screenRect();
    const platform::ScreenRect go = start->object().getComponent<platform::UiRect>()->screenRect();
    // Screen y grows upwards and a rectangle's y is its lower edge, so y + h is the button's top.
    // With a button at y 40 that is 60 high, the text box has to begin above 100.
    EXPECT_GT(text.y, go.y + go.h);
    start->click();
    world.steps(2);
    EXPECT_FALSE(m->panelMission5Info2->activeSelf());
    EXPECT_EQ(world.scene().findAllWithTag("enemyDrone").size(), 3u) << "red, yellow and blue drones";
}

// ---- completions
// -------------------------------------------------------------------------------------------

struct BonusCase {
    const char* name;
    int mission;
    GameStatus begin, end;
    std::function<void(Scene1Manager&)> arrange;
    bool bonus;
    // Pointers to members, because every case has a director of its own: the row says which field
    // to look at, and the test applies that to the director at hand.
    Ref<platform::Image> Scene1Manager::*mark;
    Ref<SceneObject> Scene1Manager::*panel;
    bool panelStays; // mission 4's panel stays through the advert and the reload
};

TEST_F(Missions, BonusConditionsAtTheirBoundariesDecideTheMarksTheScoreAndTheFlag) {
    using M = Scene1Manager;
    // The limits are not all of one kind. Mission 2's time must stay below 180 s, so exactly 180
    // earns nothing, while mission 4 still pays at exactly 200 bullets. Mission 5 is judged by the
    // same both-planes flag as mission 3, despite the flag's name.
    const std::vector<BonusCase> cases = {
        {"mission 1 in 3 moves", 1, GameStatus::MISSION1_COMPLETED_Begin, GameStatus::MISSION1_COMPLETED_End,
         [](M& m) { m.mission1PlayerHODCount = 3; }, true, &M::ImageM1Reward, &M::panelMission1Completed,
         false},
        {"mission 1 in 4 moves", 1, GameStatus::MISSION1_COMPLETED_Begin, GameStatus::MISSION1_COMPLETED_End,
         [](M& m) { m.mission1PlayerHODCount = 4; }, false, &M::ImageM1Reward, &M::panelMission1Completed,
         false},
        {"mission 2 at 179.99 s", 2, GameStatus::MISSION2_COMPLETED_Begin, GameStatus::MISSION2_COMPLETED_End,
         [](M& m) { m.missionTimer = 179.99f; }, true, &M::ImageM2Reward, &M::panelMission2Completed, false},
        {"mission 2 at 180 s", 2, GameStatus::MISSION2_COMPLETED_Begin, GameStatus::MISSION2_COMPLETED_End,
         [](M& m) { m.missionTimer = 180.0f; }, false, &M::ImageM2Reward, &M::panelMission2Completed, false},
        {"mission 3 with one plane", 3, GameStatus::MISSION3_COMPLETED_Begin,
         GameStatus::MISSION3_COMPLETED_End, [](M& m) { m.M3bothPlanesWasChoosed = false; }, true,
         &M::ImageM3Reward, &M::panelMission3Completed, false},
        {"mission 3 after the second plane was picked once", 3, GameStatus::MISSION3_COMPLETED_Begin,
         GameStatus::MISSION3_COMPLETED_End, [](M& m) { m.M3bothPlanesWasChoosed = true; }, false,
         &M::ImageM3Reward, &M::panelMission3Completed, false},
        {"mission 4 with 200 bullets", 4, GameStatus::MISSION4_COMPLETED_Begin,
         GameStatus::MISSION4_COMPLETED_End, [](M&) { frontend::AudioManager::M4BulletsUsedForBonus = 200; },
         true, &M::ImageM4Reward, &M::panelMission4Completed, true},
        {"mission 4 with 201 bullets", 4, GameStatus::MISSION4_COMPLETED_Begin,
         GameStatus::MISSION4_COMPLETED_End, [](M&) { frontend::AudioManager::M4BulletsUsedForBonus = 201; },
         false, &M::ImageM4Reward, &M::panelMission4Completed, true},
        {"mission 5 with both planes picked", 5, GameStatus::MISSION5_COMPLETED_Begin,
         GameStatus::MISSION5_COMPLETED_End, [](M& m) { m.M3bothPlanesWasChoosed = true; }, false,
         &M::ImageM5Reward, &M::panelMission5Completed, false},
    };
    frontend::AudioManager::M4WavesCompleted = 0;
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld own; // each case in a fresh game of its own
        // Starting at 1 makes each completion raise the number: finishing mission 3 has to take it
        // from 1 to 4.
        own.store().setInt(progression::kUnlockedMissions, 1);
        Ref<Scene1Manager> m = startMission(own, c.mission);
        ASSERT_TRUE(m);
        // Runs after the start, because most rows change fields of the director, which does not
        // exist before that, and must come ahead of Begin, whose handler reads them to decide the
        // bonus.
        c.arrange(*m);
        const int score = m->inventoryPlayerScore;
        const int money = m->inventoryPlayerMoney;
        ::runState(own, *m, c.begin);
        EXPECT_TRUE(((*m).*c.panel)->activeSelf());
        // The bonus mark appears with the panel in Begin, before anything is paid; the End state
        // below does the paying.
        EXPECT_EQ(((*m).*c.mark)->object().activeSelf(), c.bonus);
        ::runState(own, *m, c.end);
        EXPECT_EQ(m->gameStatus, GameStatus::MISSION_RELOADING);
        // Every completion is worth 350 points and the bonus adds 500, so 850 with it. The money
        // is 200 either way: the bonus changes the score and the stored flag, not the pay.
        EXPECT_EQ(m->inventoryPlayerScore - score, 350 + (c.bonus ? 500 : 0));
        EXPECT_EQ(m->inventoryPlayerMoney - money, 200);
        EXPECT_EQ(own.store().getInt(progression::missionRewardKey(c.mission)), c.bonus ? 1 : 0);
        EXPECT_EQ(own.store().getInt(progression::kCurrentMission), c.mission + 1);
        EXPECT_EQ(own.store().getInt(progression::kUnlockedMissions), c.mission + 1);
        EXPECT_EQ(m->inventoryCurrentMission, c.mission + 1) << "the director's mirror follows the store";
        EXPECT_EQ(m->inventoryUnlockedMissions, c.mission + 1);
        EXPECT_EQ(((*m).*c.panel)->activeSelf(), c.panelStays);
    }
}

TEST_F(Missions, TheBonusTheMarksShowIsTheBonusPaidAndItIsPaidOnce) {
    Ref<Scene1Manager> m = start(2);
    ASSERT_TRUE(m);
    // The scene has already started, so the store and the director's copy are both raised to 5;
    // otherwise the two would disagree when the completion compares them with mission 3.
    world.store().setInt(progression::kUnlockedMissions, 5);
    m->inventoryUnlockedMissions = 5;
    m->missionTimer = 179.5f;
    runState(*m, GameStatus::MISSION2_COMPLETED_Begin);
    ASSERT_TRUE(m->ImageM2Reward->object().activeSelf());
    // The clock goes from 179.5 s to beyond the 180 s limit. A bonus worked out again at the
    // button would now be lost, although its mark is on screen, so the decision made in Begin has
    // to be kept.
    world.run(2.0); // the clock passes 180 s while the panel waits for its button
    const int score = m->inventoryPlayerScore;
    runState(*m, GameStatus::MISSION2_COMPLETED_End);
    // 350 for the mission and 500 for the bonus.
    EXPECT_EQ(m->inventoryPlayerScore - score, 850);
    EXPECT_EQ(world.store().getInt(progression::missionRewardKey(2)), 1);
    EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 3);
    EXPECT_EQ(world.store().getInt(progression::kUnlockedMissions), 5) << "a later unlocked mission stays";
    // A second press (mission 4's panel stays on screen) pays nothing more.
    runState(*m, GameStatus::MISSION2_COMPLETED_End);
    // Still measured from the score before the first press, so 850 here means that the second
    // press added nothing.
    EXPECT_EQ(m->inventoryPlayerScore - score, 850);
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION_RELOADING);
}

// ---- mission 2: barrels
// --------------------------------------------------------------------------------------

TEST_F(Missions, BarrelTapsCountOncePayAndTheLastEndsTheSearch) {
    Ref<Scene1Manager> m = start(2);
    ASSERT_TRUE(m);
    m->setState_INTRO_MISSION2_End();
    world.run(0.2);
    ASSERT_EQ(m->gameStatus, GameStatus::MISSION2_SEARCHING_BARRELS_Continue);
    EXPECT_EQ(m->textM2BarrelsCount->text, "0/5");
    platform::Input& input = world.engine->input();
    // With the mouse no longer passed on as a touch, the fingers given to pointerDown are the only
    // touches in play.
    input.setMouseAsTouch(false);
    const auto screenOf = [&](const Ref<SceneObject>& o) {
        Ref<platform::Camera> cam = world.engine->cameras().mainCamera();
        // Aims 0.8 m above the barrel's own position. The camera is fetched anew each time, since
        // a tap must fit the view of that moment.
        const glm::vec3 p = cam->worldToScreenPoint(o->transform().position() + glm::vec3(0, 0.8f, 0));
        return glm::vec2(p.x, p.y);
    };
    const auto tap = [&](std::initializer_list<int> fingers, glm::vec2 at) {
        // All fingers go down, one frame passes, and all lift together. Releases that fall into
        // one frame are what the two-finger tap needs: both then find the same barrel before it
        // has been destroyed.
        for (int f : fingers)
            input.pointerDown(f, at);
        world.run(1.0 / 60);
        for (int f : fingers)
            input.pointerUp(f, at);
        world.run(1.0 / 60);
    };
    tap({0}, {2, 2}); // beside every barrel: nothing
    EXPECT_EQ(m->M2barrels.size(), 5u);
    // Two fingers lifting over one barrel in the same step find it once.
    const int score = m->inventoryPlayerScore;
    Ref<SceneObject> first = m->M2barrels[0];
    tap({0, 1}, screenOf(first));
    EXPECT_EQ(m->M2barrels.size(), 4u);
    EXPECT_EQ(m->textM2BarrelsCount->text, "1/5");
    // One barrel is worth 50 points; counting it once per finger would give 100.
    EXPECT_EQ(m->inventoryPlayerScore - score, 50);
    // The barrel leaves the list at once, but the object itself goes a little later, so there is a
    // short wait before its handle is checked.
    world.run(0.1);
    EXPECT_FALSE(first) << "the barrel is destroyed";
    // The last barrel left ends the search and opens the completion.
    m->M2barrels.resize(1);
    tap({0}, screenOf(m->M2barrels[0]));
    world.run(0.1);
    EXPECT_EQ(m->textM2BarrelsCount->text, "5/5");
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION2_COMPLETED_Continue);
    EXPECT_FALSE(m->panelM2BarrelsCount->activeSelf());
    EXPECT_TRUE(m->panelMission2Completed->activeSelf());
}

TEST_F(Missions, TheTipShowsTheFourthBarrelThenTheFreeCamera) {
    Ref<Scene1Manager> m = start(2);
    ASSERT_TRUE(m);
    m->setState_INTRO_MISSION2_End();
    // The tip is up by 3.1 s into the search and over 3.1 s later. Index 3 is the fourth barrel.
    world.run(3.1);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCamM2B1);
    EXPECT_EQ(m->vCamM2B1->follow, m->M2barrels[3]);
    world.run(3.1);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCam_Free);
}

// ---- mission 4: waves on the clock
// ----------------------------------------------------------------------------

// Makes a helicopter report dead or alive, as its landing would.
void setHelicopterDead(SceneObject& helicopter, bool dead) {
    // Only the flag is written; the helicopter neither falls nor lands. That suffices for the
    // wave's end, which asks whether both are dead. On a failed ASSERT the helper returns and the
    // test goes on.
    auto* heli = helicopter.getComponent<units::HelicopterManager>();
    ASSERT_NE(heli, nullptr) << helicopter.name() << " has no HelicopterManager";
    heli->isDead = dead;
}

TEST_F(Missions, WaveOneEndsAtClock120AfterSixtySecondsAndTheReloadStartsWaveTwo) {
    frontend::AudioManager::M4WavesCompleted = 0;
    // Any number but zero would do: it makes the reset at the start of wave 1 visible.
    frontend::AudioManager::M4BulletsUsedForBonus = 77;
    Ref<Scene1Manager> m = start(4);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->gameStatus, GameStatus::INTRO_MISSION4_WAVE1_Continue);
    EXPECT_TRUE(m->panelMission4Info->activeSelf());
    m->setState_INTRO_MISSION4_WAVE1_End();
    world.steps(2);
    ASSERT_EQ(m->gameStatus, GameStatus::MISSION4_WAVE1_Continue);
    EXPECT_FALSE(m->panelMission4Info->activeSelf());
    EXPECT_EQ(frontend::AudioManager::M4BulletsUsedForBonus, 0) << "wave 1 starts the bullet count";
    world.run(0.1);
    EXPECT_EQ(world.engine->cameras().liveCamera(), m->vCamM4Turret);
    int steps = 0;
    // The limit of 4000 steps is 80 s at 0.02 s each, so a wave that never ends fails the checks
    // below and does not hang. About 3000 steps are expected, which is 60 s, and the tolerance of
    // 0.1 s is worth five steps.
    while (m->gameStatus == GameStatus::MISSION4_WAVE1_Continue && steps < 4000) {
        world.steps(1);
        ++steps;
    }
    // Two clock steps per physics step: clock 120 comes after 60 s of game time.
    EXPECT_NEAR(steps * platform::Time::kFixedDeltaTime, 60.0, 0.1);
    EXPECT_NEAR(m->missionTimer, 120.0, 0.1);
    // The wave's end state needs a step of its own, in which the wave is counted and the reload
    // begins. The stored mission stays at 4, as the remaining waves belong to the same mission.
    world.steps(1);
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION_RELOADING);
    EXPECT_EQ(frontend::AudioManager::M4WavesCompleted, 1);
    EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 4) << "the stored mission stays 4";

    // The reload: the count survives it, and the new scene plays wave 2's fly-in, then the wave.
    std::vector<std::string> errors;
    // The scene is loaded directly instead of waiting for the mission-end delay. The old director
    // is gone after this, so m must be looked up again before it is used.
    ASSERT_TRUE(world.engine->loadSceneNow("Level1", errors));
    world.run(0.1);
    m = Scene1Manager::find(world.scene());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION4_WAVE2_Continue);
    EXPECT_TRUE(m->Mission4WaveTanks->activeSelf());
    EXPECT_FALSE(m->panelMission4Info->activeSelf());
    EXPECT_EQ(frontend::AudioManager::M4WavesCompleted, 1);
    world.run(7.0); // the fly-in clip ends with the wave's start
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION4_WAVE2_Continue);
    EXPECT_FALSE(m->Mission4WaveTanks->activeSelf());
    // The new scene's clock goes on from wave 1's end at 120 and not from zero. The upper bound
    // shows that it has just been set: the fly-in before it does not count towards the wave.
    EXPECT_GT(m->missionTimer, 120.0f);
    EXPECT_LT(m->missionTimer, 125.0f);
}

TEST_F(Missions, WaveThreeGoesOnPast660UntilBothHelicoptersAreDown) {
    // Two waves done makes the scene start with the third, so the test need not play the first
    // two.
    frontend::AudioManager::M4WavesCompleted = 2;
    Ref<Scene1Manager> m = start(4);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION4_WAVE3_Continue);
    EXPECT_TRUE(m->Mission4WaveHelicopters->activeSelf());
    // One helicopter down and one flying tells a rule that needs both from one that would be
    // content with either.
    setHelicopterDead(*m->M4enemyHelicopter2, true);
    setHelicopterDead(*m->M4enemyHelicopter3, false);
    // The fly-in is skipped by writing its end state, which the next steps turn into the wave
    // itself.
    m->gameStatus = GameStatus::INTRO_MISSION4_WAVE3_End;
    world.steps(2);
    ASSERT_EQ(m->gameStatus, GameStatus::MISSION4_WAVE3_Continue);
    // Beyond 660, where the wave could end, and still it has to wait. The 20 steps add 0.4 s of
    // game time, or about 0.8 on the doubled clock.
    m->missionTimer = 665.0f;
    world.steps(20);
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION4_WAVE3_Continue) << "helicopter 3 still flies";
    setHelicopterDead(*m->M4enemyHelicopter3, true);
    world.steps(3);
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION4_COMPLETED_Continue);
    // The next mission is already set while the completion panel waits for its button, before the
    // End state has run.
    EXPECT_EQ(m->inventoryCurrentMission, 5);
    EXPECT_TRUE(m->panelMission4Completed->activeSelf());
}

TEST_F(Missions, TheAirportsDestructionFailsMissionFourOnTheTarget) {
    frontend::AudioManager::M4WavesCompleted = 0;
    Ref<Scene1Manager> m = start(4);
    ASSERT_TRUE(m);
    m->setState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin();
    world.steps(3);
    // A single step would turn the failure's Begin into Continue, so this reading comes from
    // before the shared failure handler has run. The focus on the airport's target and the hidden
    // turret controls are therefore the work of the airport's own states.
    EXPECT_EQ(m->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Begin);
    EXPECT_EQ(m->m_focusedObject, m->M4playerAirportDeathTarget);
    EXPECT_FALSE(m->panelM4AirportTurretControl->activeSelf());
}

} // namespace
