// The enemy plane's turn on a world built in code: a director, one player plane and one enemy plane
// (a second enemy where the choice of the acting plane matters). Decisions run one handler at a
// time; whole turns run on the physics steps.

#include "turns/EnemyAI.h"
#include "battle/BattleTypes.h"
#include "battle/Scene1Manager.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/effects/TrailEffect.h"
#include "platform/internal/SceneInternals.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/DirectorLabels.h"
#include "support/SoundRegistry.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Checks how the enemy side picks a plane, chooses between attack, patrol and return, sets turn
// and throttle, and flies. AIWorld builds the small scene; its handle method runs one state's
// handler and returns the state written, while runTurn steps physics through a whole turn. Much of
// what the AI decides is visible only in its log lines, so tests search the log and often read
// numbers out of it. Random choices are checked by drawing many times and comparing counts or
// ranges. This idle state keeps the director from acting while a test arranges the scene or runs
// physics alone.
constexpr GameStatus kIdle = GameStatus::INTRO_MISSION1_Continue; // a waiting state: no handler runs

// A plain struct rather than a fixture, so that a test can build several fresh worlds in turn, as
// the sound and replay tests do.
struct AIWorld {
    AIWorld() {
        battle::registerBattleTypes();
        turns::registerTurnTypes();
        platform::Scene& s = world.scene();
        director =
            Ref<Scene1Manager>(&s.createObject(Scene1Manager::kObjectName).addComponent<Scene1Manager>());
        player = &plane("PlayerPlane1");
        enemy = &plane("EnemyPlane1");
        enemy->addComponent<turns::EnemyPlaneManager>();
        s.createObject("Trail", &enemy->transform()).addComponent<platform::TrailEffect>();
        testing_support::giveDirectorLabels(*director);
        // The starts run once the objects and labels exist. The lists, mission and state are
        // written afterwards, so nothing done in a start can overwrite them.
        platform::SceneInternals::runPendingStarts(s);
        director->PlayerCharecters = {Ref<SceneObject>(player)};
        director->EnemyCharecters = {Ref<SceneObject>(enemy)};
        director->inventoryCurrentMission = 5;
        director->lastPlayerMoveForce = 50;
        director->gameStatus = kIdle;
    }

    // The scene owns the object; callers keep only a reference or pointer. The box added here is
    // the plane's first BoxCollider, which is why a trail box added by a flight turns up at index
    // 1.
    SceneObject& plane(const char* name) {
        SceneObject& o = world.scene().createObject(name);
        auto& body = o.addComponent<platform::Rigidbody>();
        body.useGravity = false;
        body.drag = 2.0f; // settles a flight within a few seconds
        body.angularDrag = 4.0f;
        o.addComponent<platform::BoxCollider>().setSize({2, 1, 4});
        return o;
    }

    // Enemy at the origin facing +z; the player `distance` metres away at `bearing` degrees (positive
    // to the right).
    void place(float distance, float bearing = 0.0f) {
        enemy->transform().setPosition({0, 0, 0});
        // The quaternion takes w first, so this is the identity: no rotation, nose along +z.
        enemy->transform().setRotation(glm::quat(1, 0, 0, 0));
        const float r = glm::radians(bearing);
        // Sine goes to x and cosine to z because a bearing is measured from +z towards +x. For
        // example, 120 metres at 30 degrees gives (60, 0, 103.9).
        player->transform().setPosition(glm::vec3(std::sin(r), 0, std::cos(r)) * distance);
    }

    // Runs the handler of `state` once and returns the state it wrote.
    GameStatus handle(GameStatus state) {
        // One call runs one handler: the state it writes is returned and not yet acted on. No
        // physics runs either, so a turn or push requested by the handler shows only after a later
        // world step.
        director->gameStatus = state;
        director->runStep();
        return director->gameStatus;
    }

    // The AI's debug lines so far that contain `text`.
    std::vector<std::string> lines(const std::string& text) const {
        // This is a substring search over all lines since the last clear, so tests that count
        // matches per row or turn must clear the log first.
        std::vector<std::string> out;
        for (const platform::LogLine& l : world.log.sink().lines())
            if (l.text.find(text) != std::string::npos)
                out.push_back(l.text);
        return out;
    }

    // Runs physics steps from 136 until the turn is back with the player.
    bool runTurn(int maxSteps = 1200) {
        director->gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
        for (int i = 0; i < maxSteps; ++i) {
            // The state is looked at after each step, so the turn must pass through the player's
            // choosing state at the end of a step to count. A turn stuck elsewhere ends with false
            // after maxSteps.
            world.steps(1);
            if (director->gameStatus == GameStatus::PLAYER_CHOOSING_PLANE_Begin)
                return true;
        }
        return false;
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    SceneObject* player = nullptr;
    SceneObject* enemy = nullptr;
};

// The framework builds a new fixture, and with it a new world, for each test. Tests without the
// fixture need another suite name, because TEST and TEST_F cannot share one.
struct EnemyAI : ::testing::Test {
    AIWorld w;
};

TEST_F(EnemyAI, DistanceDecidesAttackPatrolOrReturn) {
    using S = GameStatus;
    struct Case {
        float distance;
        S afterChoice;    // 137's choice
        const char* line; // what 138 or 141 logs
        float throttle;   // -1: drawn
    };
    // Both limits belong to the nearer band: 100.0 still attacks and 150.0 still patrols. Patrol
    // and return leave the first handler with the same state; only the second handler separates
    // them, by the distance it finds.
    const Case cases[] = {
        {99.9f, S::ENEMY_PLANE_ATTACK_ROTATE_Begin, "6. Атакую.", 100},
        {100.0f, S::ENEMY_PLANE_ATTACK_ROTATE_Begin, "6. Атакую.", 100},
        {100.5f, S::ENEMY_PLANE_PATROL_ROTATE_Begin, "Патрулирую.", -1},
        {150.0f, S::ENEMY_PLANE_PATROL_ROTATE_Begin, "Патрулирую.", -1},
        {150.5f, S::ENEMY_PLANE_PATROL_ROTATE_Begin, "Возвращаюсь к игроку. Угол до игрока: 0.", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Rows repeat the same messages, so the log is emptied to let each row count exactly one.
        w.world.log.clear();
        w.place(c.distance);
        w.director->activeEnemyPlane = Ref<SceneObject>(w.enemy);
        EXPECT_EQ(w.handle(S::ENEMY_PLANE_SCENARIO_CHOOSE), c.afterChoice);
        const char* mode =
            c.afterChoice == S::ENEMY_PLANE_ATTACK_ROTATE_Begin ? ": Режим атаки. Дистанция" : ": До игрока ";
        EXPECT_EQ(w.lines(mode).size(), 1u);
        // A value outside every expected range shows whether the handler really wrote a throttle.
        w.director->enemyPlaneThrottleValue = -5;
        EXPECT_EQ(w.handle(c.afterChoice), c.afterChoice == S::ENEMY_PLANE_ATTACK_ROTATE_Begin
                                               ? S::ENEMY_PLANE_ATTACK_ROTATE_Continue
                                               : S::ENEMY_PLANE_PATROL_ROTATE_Continue);
        EXPECT_EQ(w.lines(c.line).size(), 1u);
        const float throttle = w.director->enemyPlaneThrottleValue;
        // Fixed throttles are compared exactly. A drawn one, marked -1, must be a whole number
        // from 10 to 99.
        if (c.throttle >= 0)
            EXPECT_EQ(throttle, c.throttle);
        else
            EXPECT_TRUE(throttle >= 10 && throttle < 100 && throttle == std::floor(throttle)) << throttle;
    }
}

TEST_F(EnemyAI, ReturnTurnIsLimitedTo90DegreesAndTurnsTowardsThePlayer) {
    w.place(200, -170); // far, behind on the left
    w.director->activeEnemyPlane = Ref<SceneObject>(w.enemy);
    w.handle(GameStatus::ENEMY_PLANE_PATROL_ROTATE_Begin);
    // The search text stops after -17, so the remaining digits of the logged angle do not matter.
    const auto logged = w.lines("Возвращаюсь к игроку. Угол до игрока: -17");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Буду поворачиваться на угол: -90"), std::string::npos) << logged[0];
    // The handler only prepares the turn; a physics step is needed before the body has any spin. A
    // positive turn about y swings the nose from +z to +x, the right, so a left turn reads
    // negative.
    w.world.steps(1);
    EXPECT_LT(w.enemy->getComponent<platform::Rigidbody>()->angularVelocity().y, 0.0f) << "turns to the left";
}

// The sign gives the side and the size gives the angle from the nose. A target exactly behind
// reads 0 instead of 180, and the attack table's last row depends on that.
TEST_F(EnemyAI, SignedAngleIsNegativeOnTheLeftAndZeroInLine) {
    struct Case {
        float bearing, angle;
    };
    for (const Case c : {Case{0, 0}, Case{45, 45}, Case{-90, -90}, Case{170, 170}, Case{-170, -170}}) {
        w.place(50, c.bearing);
        EXPECT_NEAR(turns::signedAngleTo(w.enemy->transform(), w.player->transform().position()), c.angle,
                    1e-3f)
            << c.bearing;
    }
    // Exactly in line behind, and on top of the plane: both read 0.
    EXPECT_EQ(turns::signedAngleTo(w.enemy->transform(), {0, 0, -50}), 0.0f);
    EXPECT_EQ(turns::signedAngleTo(w.enemy->transform(), w.enemy->transform().position()), 0.0f);
}

// Many draws per row: the choice must stay inside its row of the attack table.
TEST_F(EnemyAI, AttackTableDefendsFleesOrAttacks) {
    struct Case {
        float angle, side;
        int mission;
        int defendLabel;        // label number of a defence, 0: the row never defends
        int otherLabel;         // label number of the other outcome, 0: none
        float minTurn, maxTurn; // range of the other outcome's turn
    };
    const Case cases[] = {
        {-135, -1, 5, 1, 2, 0, 89}, // behind on the left: defend or flee
        {135, 1, 8, 4, 5, 0, 89},   // behind on the right
        {-135, -1, 9, 1, 0, 0, 0},  // from mission 9 always defend
        {135, 1, 10, 4, 0, 0, 0},
        {-40, -1, 9, 0, 3, -70, -10}, // ahead: attack with up to 30 degrees of error
        {90, 1, 5, 0, 6, 60, 120},    // 90 exactly still counts as ahead
        {-90, -1, 5, 0, 3, -120, -60},
        {0, 0, 9, 0, 6, -30, 30}, // dead behind reads as in line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " in mission " << c.mission);
        int defences = 0;
        const int draws = 400;
        for (int i = 0; i < draws; ++i) {
            // The angle and its side are passed separately, with side 0 for a target in line.
            const turns::AttackChoice a = turns::chooseAttack(c.angle, c.side, c.mission);
            // The label starts with its number and stoi stops at the first character that is not a
            // digit, so "6. Атакую." gives 6.
            const int label = std::stoi(a.label);
            if (label == c.defendLabel) {
                ++defences;
                // A defence always turns a full 90 degrees towards the side the player is on.
                // Before mission 9 it does so at throttle 5, from mission 9 at 100.
                EXPECT_EQ(a.turn, c.side < 0 ? -90.0f : 90.0f);
                EXPECT_EQ(a.throttle, c.mission < 9 ? 5.0f : 100.0f);
            } else {
                ASSERT_EQ(label, c.otherLabel);
                // For an attack the range is the angle plus or minus 30, so -40 allows -70 to -10.
                // For a flight it is 0 to 89 on either side.
                EXPECT_TRUE(a.turn >= c.minTurn && a.turn <= c.maxTurn) << a.turn;
                EXPECT_EQ(a.throttle, 100.0f);
                if (c.otherLabel == 2 || c.otherLabel == 5) {
                    EXPECT_EQ(a.turn, std::floor(a.turn)) << "a flight turn is whole degrees";
                }
            }
        }
        if (c.defendLabel != 0 && c.otherLabel != 0) {
            // With 400 draws about 120 defences are expected, and 88 to 152 are accepted. That is
            // about three and a half standard deviations each way, so a fair draw rarely fails.
            EXPECT_NEAR(defences, draws * 0.3, draws * 0.08) << "defends three times in ten";
        } else if (c.defendLabel != 0) {
            EXPECT_EQ(defences, draws);
        }
    }
}

TEST_F(EnemyAI, AttackAimsAtTheMiddleOfThePlayersTrailBox) {
    w.place(80, 0); // ahead, but its last flight lies to the right
    auto& trail = w.player->addComponent<platform::BoxCollider>();
    trail.setTrigger(true);
    // The centre is relative to the player, who stands unrotated at (0, 0, 80), so the box's
    // middle is at (60, 0, 80). Aiming there gives about 36.87 degrees, while aiming at the plane
    // itself would give 0.
    trail.setCenter({60, 0, 0});
    w.director->activeEnemyPlane = Ref<SceneObject>(w.enemy);
    w.handle(GameStatus::ENEMY_PLANE_ATTACK_ROTATE_Begin);
    EXPECT_EQ(w.director->m_focusedObject.get(), w.player);
    const std::string prefix = "Режим атаки/защиты/убегания! Угол до игрока: ";
    const auto logged = w.lines(prefix);
    ASSERT_EQ(logged.size(), 1u);
    const float a = std::stof(logged[0].substr(logged[0].find(prefix) + prefix.size()));
    EXPECT_NEAR(a, glm::degrees(std::atan2(60.0f, 80.0f)), 1e-3f);
}

TEST_F(EnemyAI, LastMissionsThrottleFollowsTheDifficultyRules) {
    struct Case {
        int mission;
        float playerForce, chosen, flown;
    };
    // Mission 8 flies the chosen throttle even at player force 0. From mission 9 a force below 7
    // cuts it to 1, and 7.0 itself no longer does. Mission 10 otherwise doubles it, so 99 becomes
    // 198.
    const Case cases[] = {
        {8, 0.0f, 50, 50}, {9, 6.9f, 100, 1}, {9, 7.0f, 100, 100}, {10, 8.0f, 99, 198}, {10, 6.9f, 99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mission " << c.mission << ", player force " << c.playerForce);
        w.place(300);
        auto* body = w.enemy->getComponent<platform::Rigidbody>();
        // The rows share one enemy, so the speed left by the previous row is removed; otherwise
        // the final velocity check could pass without a new push.
        body->setVelocity({0, 0, 0});
        w.director->inventoryCurrentMission = c.mission;
        w.director->lastPlayerMoveForce = c.playerForce;
        w.director->enemyPlaneThrottleValue = c.chosen;
        w.director->activeEnemyPlane = Ref<SceneObject>(w.enemy);
        EXPECT_EQ(w.handle(GameStatus::ENEMY_PLANE_MOVE_Begin), GameStatus::ENEMY_PLANE_MOVE_Continue);
        EXPECT_EQ(w.director->enemyPlaneThrottleValue, c.flown);
        EXPECT_EQ(w.director->rb.get(), body);
        EXPECT_EQ(w.enemy->getComponentInChildren<platform::TrailEffect>()->time, 3600.0f);
        w.director->gameStatus = kIdle; // keep the flow still while physics runs
        w.world.steps(1);
        EXPECT_GT(body->velocity().z, 0.0f) << "flies nose first";
    }
}

// The registry here has no sounds, so each Play leaves its name in the log.
TEST(EnemyAISound, EngineSoundByKindOfPlaneAndThrottle) {
    struct Case {
        const char* name;
        float throttle;
        const char* sound; // nullptr: silent
    };
    // Throttle 10 is still silent and 11 is heard. The plane's name picks the sound, and the
    // helicopter stays silent even at 100.
    const Case cases[] = {
        {"EnemyPlane1", 11, "playerAirplaneForward"},
        {"EnemyPlane1", 10, nullptr},
        {"EnemyL39_2", 50, "istrFwd"},
        {"EnemyHeli1", 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " at " << c.throttle);
        // A new world per row starts with an empty log, so a sound name found there comes from
        // this row.
        AIWorld w;
        frontend_test::addSoundRegistry(w.world.scene());
        w.enemy->setName(c.name);
        w.director->enemyPlaneThrottleValue = c.throttle;
        w.director->activeEnemyPlane = Ref<SceneObject>(w.enemy);
        w.handle(GameStatus::ENEMY_PLANE_MOVE_Begin);
        const bool jet = w.world.log.contains("no sound 'istrFwd'");
        const bool prop = w.world.log.contains("no sound 'playerAirplaneForward'");
        // The null test comes first because building a std::string from a null pointer is
        // undefined behaviour.
        EXPECT_EQ(jet, c.sound && std::string(c.sound) == "istrFwd");
        EXPECT_EQ(prop, c.sound && std::string(c.sound) == "playerAirplaneForward");
    }
}

TEST_F(EnemyAI, CloseEnemyActsFirstAndAFarOneIsDrawn) {
    SceneObject& second = w.plane("EnemyPlane2");
    // The second plane was created after the constructor had run the starts, so its own are run
    // here.
    platform::SceneInternals::runPendingStarts(w.world.scene());
    w.director->EnemyCharecters.push_back(Ref<SceneObject>(&second));
    w.place(500);
    // At 99 metres the second enemy is close and must be picked without a draw, although it comes
    // later in the list. At exactly 100, below, it no longer counts as close.
    second.transform().setPosition(w.player->transform().position() + glm::vec3(0, 0, 99));
    EXPECT_EQ(w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin), GameStatus::ENEMY_PLANE_SCENARIO_CHOOSE);
    EXPECT_EQ(w.director->activeEnemyPlane.get(), &second);

    second.transform().setPosition(w.player->transform().position() + glm::vec3(0, 0, 100));
    int first = 0;
    for (int i = 0; i < 200; ++i) {
        w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin);
        first += w.director->activeEnemyPlane.get() == w.enemy ? 1 : 0;
    }
    // Equal odds give about 100 of 200, and 75 to 125 are accepted, roughly three and a half
    // standard deviations either way.
    EXPECT_NEAR(first, 100, 25);

    // With no enemies left the turn goes straight back to the player, and the plane chosen by the
    // last draw must be cleared as well.
    w.director->EnemyCharecters.clear();
    EXPECT_EQ(w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin), GameStatus::PLAYER_CHOOSING_PLANE_Begin);
    EXPECT_FALSE(w.director->activeEnemyPlane);
}

TEST_F(EnemyAI, MissionsWithoutEnemyPlanesRouteOrWait) {
    struct Case {
        int mission;
        GameStatus next;
    };
    for (const Case c :
         {Case{1, GameStatus::ENEMY_HAMMER1_SCENARIO}, Case{2, GameStatus::ENEMY_CHOOSING_AI_Begin},
          Case{7, GameStatus::ENEMY_CHOOSING_AI_Begin}}) {
        // The mission number decides the route here, even though an enemy plane is still on the
        // list. Missions 2 and 7 wait by staying in the same state.
        w.director->inventoryCurrentMission = c.mission;
        EXPECT_EQ(w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin), c.next) << c.mission;
    }
    // Mission 3: the tank named with a 1 or the other one, with equal odds.
    w.director->inventoryCurrentMission = 3;
    w.director->EnemyCharecters = {Ref<SceneObject>(&w.world.scene().createObject("EnemyTank1")),
                                   Ref<SceneObject>(&w.world.scene().createObject("EnemyTank2"))};
    int tank1 = 0;
    for (int i = 0; i < 200; ++i) {
        const GameStatus s = w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin);
        ASSERT_TRUE(s == GameStatus::ENEMY_TANK1_SCENARIO || s == GameStatus::ENEMY_TANK2_SCENARIO);
        tank1 += s == GameStatus::ENEMY_TANK1_SCENARIO ? 1 : 0;
    }
    EXPECT_NEAR(tank1, 100, 25);
}

TEST_F(EnemyAI, CrashedEnemyIsFinishedAndDroppedNotChosen) {
    w.enemy->getComponent<turns::EnemyPlaneManager>()->planeIsCrashed = true;
    // At 50 metres this enemy would be picked without a draw if it had not crashed.
    w.place(50);
    // The state does not change, but the list is now empty, so the next run of this handler would
    // pass the turn to the player.
    EXPECT_EQ(w.handle(GameStatus::ENEMY_CHOOSING_AI_Begin), GameStatus::ENEMY_CHOOSING_AI_Begin);
    EXPECT_FALSE(w.director->activeEnemyPlane);
    EXPECT_TRUE(w.director->EnemyCharecters.empty());
    EXPECT_EQ(w.director->m_focusedObject.get(), w.enemy);
    EXPECT_EQ(w.lines("Что то пошло не так, EnemyPlane1").size(), 1u);
}

TEST_F(EnemyAI, WholeTurnLeavesATrailBoxOverItsFlight) {
    w.place(120, 30); // patrol: nobody within 100, nobody beyond 150
    ASSERT_TRUE(w.runTurn()) << "stuck in " << static_cast<int>(w.director->gameStatus);
    const std::string prefix = "Враг пролетел дистанцию: ";
    const auto logged = w.lines(prefix);
    ASSERT_EQ(logged.size(), 1u);
    // The flown distance is read from the log because the throttle, and so the length of the
    // flight, is drawn at random.
    const float d = std::stof(logged[0].substr(logged[0].find(prefix) + prefix.size()));
    ASSERT_GT(d, 1.0f);
    auto boxes = w.enemy->getComponents<platform::BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u) << "body box and trail box";
    EXPECT_TRUE(boxes[1]->isTrigger());
    // The box is as long as the flight and centred half of it behind the plane. A flight of 40
    // gives length 40 and centre -20, covering z from -40 to 0 in the plane's own space. The
    // tolerance grows with the distance.
    EXPECT_NEAR(boxes[1]->size().z, d, 1e-3f * d);
    EXPECT_EQ(boxes[1]->size().x, 3.0f);
    EXPECT_EQ(boxes[1]->size().y, 10.0f);
    EXPECT_NEAR(boxes[1]->center().z, -d / 2, 1e-3f * d);

    // The next turn wipes the old box before it flies again.
    ASSERT_TRUE(w.runTurn());
    // The count stays at two, the body box and one trail box; a box that was not removed would
    // make it three.
    EXPECT_EQ(w.enemy->getComponents<platform::BoxCollider>().size(), 2u);
}

TEST(EnemyAIReplay, SameSeedMakesTheSameChoices) {
    auto play = [](std::uint64_t seed) {
        AIWorld w;
        SceneObject& second = w.plane("EnemyPlane2");
        platform::SceneInternals::runPendingStarts(w.world.scene());
        // The player will stand at about (112.6, 0, 65), some 97 metres from this plane and 130
        // from the first, so the second enemy is close enough to act first in the opening turn.
        second.transform().setPosition({40, 0, 0});
        w.director->EnemyCharecters.push_back(Ref<SceneObject>(&second));
        w.place(130, 60);
        // The seed is set after the world is built, so draws made during construction cannot shift
        // the sequence the turns use.
        platform::random().reseed(seed);
        std::vector<std::string> choices;
        for (int turn = 0; turn < 4; ++turn) {
            w.world.log.clear();
            EXPECT_TRUE(w.runTurn());
            for (const char* key : {"Буду поворачиваться", "Враг пролетел"})
                for (const std::string& l : w.lines(key))
                    choices.push_back(l);
        }
        return choices;
    };
    const auto first = play(7);
    // Four turns each log at least one turning line and one distance line, which makes eight. This
    // also keeps the comparisons below from passing on empty lists.
    EXPECT_GE(first.size(), 8u);
    EXPECT_EQ(first, play(7));
    // A different seed has to change something; otherwise equal replays could simply mean that the
    // choices ignore the generator.
    EXPECT_NE(first, play(8));
}

} // namespace
