// Mission 9 on the real battle scene: the helicopters' take-off hands them over to the turns at flight
// height, their bodies turn and fly by the same measure as the enemy planes, enemy turns of many
// seeds keep them on the map, and the completion's bonus needs both planes.

#include "battle/Scene1Manager.h"
#include "platform/Random.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

constexpr double kTakeOffSeconds = 11.5; // the cut-scene and the hand-off

struct Mission9 : ::testing::Test {
    // Mission 9 from its objective panel to the player's first turn.
    Ref<Scene1Manager> takeOff() {
        world.store().setInt(progression::kCurrentMission, 9);
        m = testing_support::startLevel1(world);
        if (!m)
            return {};
        world.steps(3);
        EXPECT_EQ(m->gameStatus, GameStatus::INTRO_MISSION9_Continue);
        const Ref<SceneObject> start = world.scene().find("buttonMission9Start");
        auto* button = start ? start->getComponent<platform::Button>() : nullptr;
        if (!button) {
            ADD_FAILURE() << "mission 9's objective panel has no start button";
            return {};
        }
        button->click();
        world.run(kTakeOffSeconds);
        return m;
    }

    std::array<Ref<SceneObject>, 4> helicopters() const {
        return {m->M9enemyHeli1, m->M9enemyHeli2, m->M9enemyHeli3, m->M9enemyHeli4};
    }

    const platform::TerrainCollider& terrain() {
        const Ref<SceneObject> t = world.scene().find("Terrain");
        const auto* c = t ? t->getComponent<platform::TerrainCollider>() : nullptr;
        if (!c)
            throw std::runtime_error("the battle scene has no terrain");
        return *c;
    }

    // On the map: over the terrain's grid, at flight height, clear of the ground below.
    ::testing::AssertionResult onTheMap(const SceneObject& heli) {
        const glm::vec3 p = heli.transform().position();
        const platform::Bounds b = terrain().bounds();
        if (p.x < b.min().x || p.x > b.max().x || p.z < b.min().z || p.z > b.max().z)
            return ::testing::AssertionFailure()
                   << heli.name() << " left the map at (" << p.x << ", " << p.z << ")";
        if (std::abs(p.y - m->playerPlanesAirHeight) > 0.5f)
            return ::testing::AssertionFailure() << heli.name() << " flies at " << p.y;
        const float ground = terrain().heightAt(p.x, p.z);
        if (p.y - ground < 10.0f)
            return ::testing::AssertionFailure()
                   << heli.name() << " is " << p.y - ground << " m over the ground";
        return ::testing::AssertionSuccess();
    }

    // The yaw of an object about the world's up axis, degrees.
    static float yaw(const SceneObject& o) {
        const glm::vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> m;
};

TEST_F(Mission9, TakeOffLiftsTheHelicoptersFromTheirPadsToFlightHeightAndHandsOverTheTurn) {
    world.store().setInt(progression::kCurrentMission, 9);
    m = testing_support::startLevel1(world);
    ASSERT_TRUE(m);
    world.steps(3);
    // Before the take-off nothing of the base's fleet stands in the air.
    EXPECT_FALSE(m->M9EnemyVechiclesCollection->activeInHierarchy());
    ASSERT_TRUE(takeOff());
    EXPECT_TRUE(m->gameStatus == GameStatus::PLAYER_CHOOSING_PLANE_Begin ||
                m->gameStatus == GameStatus::PLAYER_CHOOSING_PLANE_Continue)
        << battle::gameStatusName(m->gameStatus);
    const auto* animator = m->M9EnemyVechiclesCollection->getComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled()) << "the hand-off stops the clip";
    ASSERT_EQ(m->EnemyCharecters.size(), 4u);
    for (const Ref<SceneObject>& heli : helicopters()) {
        ASSERT_TRUE(heli);
        EXPECT_TRUE(heli->activeInHierarchy());
        EXPECT_TRUE(onTheMap(*heli));
        EXPECT_NEAR(yaw(*heli), -90.0f, 1.0f) << heli->name() << " faces the player's planes in the west";
        EXPECT_LT(heli->transform().position().x, 280.0f) << heli->name() << " has left the pads";
        // Still: the first enemy turn starts from where the clip left it.
        const auto* body = heli->getComponent<platform::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_LT(glm::length(body->velocity()), 0.01f);
        // The rotors spin in mission 9: main rotor about its up axis, tail rotor about its left axis.
        const auto* manager = heli->getComponent<turns::EnemyPlaneManager>();
        ASSERT_NE(manager, nullptr) << heli->name() << " is no enemy plane";
        ASSERT_TRUE(manager->propeller && manager->propeller2);
        const glm::quat main = manager->propeller->transform().localRotation();
        const glm::quat tail = manager->propeller2->transform().localRotation();
        world.steps(1);
        EXPECT_GT(std::abs(glm::angle(glm::inverse(main) * manager->propeller->transform().localRotation())),
                  0.1f);
        EXPECT_GT(std::abs(glm::angle(glm::inverse(tail) * manager->propeller2->transform().localRotation())),
                  0.1f);
        EXPECT_NEAR(glm::dot(manager->propeller->transform().up(), heli->transform().up()), 1.0f, 1e-3f);
    }
    // Apart: no two share a trail box's width.
    const auto hs = helicopters();
    for (std::size_t i = 0; i < hs.size(); ++i)
        for (std::size_t j = i + 1; j < hs.size(); ++j)
            EXPECT_GT(glm::distance(hs[i]->transform().position(), hs[j]->transform().position()), 20.0f);
    EXPECT_TRUE(m->M9TanksBonusCollection->activeSelf());
    EXPECT_FALSE(m->acidPlantWater->activeSelf());
    EXPECT_EQ(world.scene().findAllWithTag("enemyDrone").size(), 6u);
}

// The enemy turn asks for a turn of v degrees with a yaw impulse of 15 v and a flight of t metres
// with a forward impulse of 10 t: the helicopter's body must answer about that, as a plane's does.
TEST_F(Mission9, HelicopterTurnsAndFliesAboutWhatTheTurnAsks) {
    ASSERT_TRUE(takeOff());
    SceneObject& heli = *m->M9enemyHeli1;
    auto* body = heli.getComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    m->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Continue; // waits for a tap: nothing else moves it
    struct Case {
        float turn;     // degrees asked
        float throttle; // metres asked
    };
    for (const Case c : {Case{90, 100}, Case{-45, 50}, Case{20, 10}}) {
        const float yaw0 = yaw(heli);
        body->addTorque(glm::vec3(0, 1, 0) * c.turn * 15.0f, platform::ForceMode::Impulse);
        world.run(3.0);
        EXPECT_LT(glm::length(body->angularVelocity()), 0.05f) << "the spin settles within 3 s";
        float turned = yaw(heli) - yaw0;
        turned = std::remainder(turned, 360.0f);
        EXPECT_NEAR(turned, c.turn, std::abs(c.turn) * 0.1f + 1.0f) << "asked " << c.turn;
        const glm::vec3 from = heli.transform().position();
        body->addRelativeForce(glm::vec3(0, 0, 1) * c.throttle * 10.0f, platform::ForceMode::Impulse);
        world.run(12.0);
        EXPECT_LE(glm::length(body->velocity()), 0.5f) << "the flight settles within 12 s";
        const float flown = glm::distance(from, heli.transform().position());
        EXPECT_NEAR(flown, c.throttle, c.throttle * 0.1f + 1.0f) << "asked " << c.throttle;
        EXPECT_NEAR(heli.transform().position().y, m->playerPlanesAirHeight, 0.01f);
    }
}

// Whole enemy turns, each one chosen by the game's own AI, from the take-off's end with the
// player's planes standing at a few places of the far side: every turn ends with the acting
// helicopter on the map, and every turn ends.
TEST_F(Mission9, EveryEnemyTurnOfManySeedsEndsOnTheMap) {
    ASSERT_TRUE(takeOff());
    const auto hs = helicopters();
    std::array<glm::vec3, 4> startAt;
    std::array<glm::quat, 4> startTurn;
    for (std::size_t i = 0; i < hs.size(); ++i) {
        startAt[i] = hs[i]->transform().position();
        startTurn[i] = hs[i]->transform().rotation();
    }
    const float h = m->playerPlanesAirHeight;
    struct Players {
        glm::vec3 p1, p2;
    };
    const std::array<Players, 4> places{
        Players{{60, h, 0}, {60, h, -40}},       // where the mission starts them
        Players{{300, h, -150}, {260, h, -90}},  // over the base
        Players{{700, h, 400}, {760, h, -400}},  // far east, near the map's edges
        Players{{-150, h, 300}, {-200, h, -250}} // back over the gorge
    };
    constexpr int kSeeds = 12, kTurns = 10;
    int turns = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const Players& at = places[static_cast<std::size_t>(seed) % places.size()];
        m->playerPlane1->transform().setPosition(at.p1);
        m->playerPlane2->transform().setPosition(at.p2);
        for (std::size_t i = 0; i < hs.size(); ++i) {
            hs[i]->transform().setPosition(startAt[i]);
            hs[i]->transform().setRotation(startTurn[i]);
            auto* body = hs[i]->getComponent<platform::Rigidbody>();
            body->setVelocity(glm::vec3(0));
            body->setAngularVelocity(glm::vec3(0));
        }
        m->EnemyCharecters = {hs[0], hs[1], hs[2], hs[3]};
        m->lastPlayerMoveForce = 100; // a bold player: the enemy flies at its own throttle
        platform::random().reseed(static_cast<std::uint64_t>(seed));
        for (int turn = 0; turn < kTurns; ++turn) {
            m->gameStatus = GameStatus::ENEMY_CHOOSING_AI_Begin;
            double waited = 0;
            while (m->gameStatus != GameStatus::PLAYER_CHOOSING_PLANE_Continue && waited < 30.0) {
                world.run(0.25);
                waited += 0.25;
            }
            ASSERT_EQ(m->gameStatus, GameStatus::PLAYER_CHOOSING_PLANE_Continue)
                << "seed " << seed << " turn " << turn << " never ended";
            ++turns;
            for (const Ref<SceneObject>& heli : hs)
                ASSERT_TRUE(onTheMap(*heli)) << "seed " << seed << " turn " << turn;
        }
    }
    EXPECT_EQ(turns, kSeeds * kTurns);
}

// The bonus is both planes alive when the last helicopter falls; the completion shows it, pays it
// once and stores mission 10 as the next.
TEST(Mission9Completion, TheBonusNeedsBothPlanesAlive) {
    for (const bool bothAlive : {true, false}) {
        SCOPED_TRACE(bothAlive ? "both planes" : "one plane lost");
        testing_support::TestWorld world;
        world.store().setInt(progression::kCurrentMission, 9);
        world.store().setInt(progression::kUnlockedMissions, 9);
        Ref<Scene1Manager> m = testing_support::startLevel1(world);
        ASSERT_TRUE(m);
        world.steps(3);
        ASSERT_EQ(m->PlayerCharecters.size(), 2u);
        if (!bothAlive)
            m->PlayerCharecters.pop_back();
        m->EnemyCharecters.clear();
        const int score = m->inventoryPlayerScore, money = m->inventoryPlayerMoney;
        ASSERT_TRUE(m->checkIfMissionEnd());
        world.steps(2);
        EXPECT_EQ(m->gameStatus, GameStatus::MISSION9_COMPLETED_Continue);
        EXPECT_TRUE(m->panelMission9Completed->activeSelf());
        EXPECT_FALSE(m->panelInfoBottom->activeSelf());
        EXPECT_EQ(m->ImageM9Reward->object().activeSelf(), bothAlive);
        EXPECT_EQ(m->TextM9ScoreReward->object().activeSelf(), bothAlive);
        m->gameStatus = GameStatus::MISSION9_COMPLETED_End;
        world.steps(1);
        EXPECT_EQ(m->gameStatus, GameStatus::MISSION_RELOADING);
        EXPECT_EQ(m->inventoryPlayerScore - score, bothAlive ? 850 : 350);
        EXPECT_EQ(m->inventoryPlayerMoney - money, 200);
        EXPECT_EQ(world.store().getInt(progression::missionRewardKey(9)), bothAlive ? 1 : 0);
        EXPECT_EQ(world.store().getInt(progression::kCurrentMission), 10);
        EXPECT_EQ(world.store().getInt(progression::kUnlockedMissions), 10);
        EXPECT_FALSE(m->panelMission9Completed->activeSelf());
    }
}

} // namespace
