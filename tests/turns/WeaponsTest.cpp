// The player's weapons on the real battle scene: what each use costs and stores, the refusal with no
// ammunition, and where the flow goes by what the bomb lands on.

#include "battle/Scene1Manager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/Bomb.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Starts a Level1 duel and puts the director in the state from which the tests fire: PlayerPlane1
// is active and in flight, and both sliders and the no-ammo panel are hidden. Tests that loop over
// cases call SetUp again themselves to begin each case from this state.
struct Weapons : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1Duel(world);
        ASSERT_TRUE(director);
        plane = world.scene().find("PlayerPlane1");
        ASSERT_TRUE(plane);
        director->activePlayerPlane = plane;
        director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
        director->sliderRotate->object().setActive(false);
        director->sliderMove->object().setActive(false);
        director->panelNoAmmo->setActive(false);
    }
    platform::SettingsStore& store() { return world.store(); }

    // Declared before the two references into its scene, so it is destroyed after them.
    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    Ref<SceneObject> plane;
};

// One weapon described by pointers to members of the director, so that a single loop can fire it
// and read its count, store key and label.
struct WeaponCase {
    const char* name;
    void (Scene1Manager::*use)();
    int Scene1Manager::*count;
    std::string_view key;
    Ref<platform::Text> Scene1Manager::*label;
};
// The bomb comes before the lightning, so the checks after the loop in
// EachUseCostsOneAndIsStoredAtOnce also show that using the lightning leaves the falling bomb and
// its game status alone.
const WeaponCase kWeapons[] = {
    {"bullets", &Scene1Manager::playerPlaneBulletShoot, &Scene1Manager::inventoryPlayerBullets,
     progression::kPlayerBullets, &Scene1Manager::playerBulletsCountText},
    {"bomb", &Scene1Manager::playerPlaneCommonBombShoot, &Scene1Manager::inventoryPlayerCommonBombs,
     progression::kPlayerCommonBombs, &Scene1Manager::playerCommonBombsCountText},
    {"lightning", &Scene1Manager::playerAirplaneTeslaShoot, &Scene1Manager::inventoryPlayerTesla,
     progression::kPlayerTesla, &Scene1Manager::playerTeslaCountText},
};

TEST_F(Weapons, EachUseCostsOneAndIsStoredAtOnce) {
    for (const WeaponCase& w : kWeapons) {
        SCOPED_TRACE(w.name);
        Scene1Manager& m = *director;
        // Only the count in memory is set, not the store, so finding 2 there afterwards (3 minus
        // 1) proves that the use itself wrote it. The default of -1 tells a missing key from a
        // stored number.
        m.*w.count = 3;
        (m.*w.use)();
        world.steps(1); // the bomb is spent when it leaves the plane (124)
        EXPECT_EQ(m.*w.count, 2);
        EXPECT_EQ(store().getInt(w.key, -1), 2);
        EXPECT_EQ((m.*w.label)->text, "2");
        EXPECT_FALSE(m.panelNoAmmo->activeSelf());
    }
    EXPECT_EQ(director->text1M4TeslaCount->text, "2");
    EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue);
    EXPECT_TRUE(director->playerPlaneBomb);
}

TEST_F(Weapons, WithNoAmmunitionOnlyTheNoAmmoPanelShows) {
    for (const WeaponCase& w : kWeapons) {
        SCOPED_TRACE(w.name);
        // The previous round left the no-ammo panel showing, which would let this round's check
        // pass without the weapon doing anything.
        SetUp();
        Scene1Manager& m = *director;
        m.*w.count = 0;
        // Differs from the count of 0 on purpose: a refusal that still saved the count would turn
        // the 7 into 0.
        store().setInt(w.key, 7);
        const std::size_t objects = world.scene().objectCount();
        (m.*w.use)();
        EXPECT_TRUE(m.panelNoAmmo->activeSelf());
        EXPECT_EQ(m.*w.count, 0);
        EXPECT_EQ(store().getInt(w.key), 7);
        EXPECT_EQ(m.gameStatus, GameStatus::PLAYER_PLANE_MOVE_Continue);
        EXPECT_FALSE(m.playerPlaneIsPaused);
        EXPECT_EQ(world.scene().objectCount(), objects) << "nothing was fired";
    }
}

TEST_F(Weapons, TheBombFallsStraightOutOfThePlane) {
    Scene1Manager& m = *director;
    m.inventoryPlayerCommonBombs = 1;
    const glm::vec3 start = plane->transform().position();
    m.playerPlaneCommonBombShoot();
    world.steps(1);
    ASSERT_TRUE(m.playerPlaneBomb);
    world.steps(30); // half a second: about 1.2 m down, still above the ground
    ASSERT_TRUE(m.playerPlaneBomb);
    const glm::vec3 bomb = m.playerPlaneBomb->transform().position();
    // Sideways drift may be at most 5 cm, while the drop only has to exceed 0.5 m of the expected
    // 1.2 m.
    EXPECT_NEAR(bomb.x, start.x, 0.05f);
    EXPECT_NEAR(bomb.z, start.z, 0.05f);
    EXPECT_LT(bomb.y, start.y - 0.5f);
    EXPECT_NEAR(glm::distance(plane->transform().position(), start), 0.0f, 0.05f) << "not pushed";
}

TEST_F(Weapons, BombOutcomeByWhatItLandsOn) {
    struct Case {
        const char* other;
        const char* tag;
        GameStatus expected; // after the outcome's handler ran
        bool tankLeft;       // EnemyCharecters still holds the other tank
    };
    // The tank rows are untagged, so their outcome has to come from the object's name. Hitting
    // EnemyTank1 leaves one enemy in the list and the flight goes on; hitting EnemyTank2 when it
    // is the last one empties the list and completes mission 3.
    const Case cases[] = {
        {"Terrain", "Untagged", GameStatus::PLAYER_PLANE_MOVE_Continue, true},
        {"Hotel", "EnemyBuilding", GameStatus::PLAYER_PLANE_MOVE_Continue, true},
        {"Hammer1", "Untagged", GameStatus::MISSION1_COMPLETED_Begin, true},
        {"EnemyTank1", "Untagged", GameStatus::PLAYER_PLANE_MOVE_Continue, true},
        {"EnemyTank2", "Untagged", GameStatus::MISSION3_COMPLETED_Begin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        SetUp();
        Scene1Manager& m = *director;
        m.EnemyCharecters = {m.enemyTank1, m.enemyTank2};
        if (!c.tankLeft)
            m.EnemyCharecters = {m.enemyTank2};
        m.inventoryPlayerCommonBombs = 1;
        auto* body = plane->getComponent<platform::Rigidbody>();
        // Gives the plane a speed to lose while the bomb falls and to regain afterwards; at rest,
        // neither check would mean anything.
        body->setVelocity({0, 0, 5});
        m.playerPlaneCommonBombShoot();
        world.steps(1);
        ASSERT_EQ(m.gameStatus, GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue);
        EXPECT_LT(glm::length(body->velocity()), 0.01f) << "the plane waits for the bomb";
        ASSERT_TRUE(m.playerPlaneBomb);
        auto* bomb = m.playerPlaneBomb->getComponent<turns::Bomb>();
        ASSERT_NE(bomb, nullptr);

        // This contact comes first and on the same bomb, so it also shows that an ignored plane
        // does not use up the bomb's one collision.
        platform::Collision own;
        own.gameObject = world.scene().createObject("PlayerPlane2");
        own.gameObject->setTag("Player");
        bomb->onCollisionEnter(own);
        EXPECT_FALSE(bomb->hasCollision) << "the player's own planes are ignored";

        platform::Collision hit;
        // A new object that only shares the name with the target. The checks below still expect
        // the director's own tank or hammer to be dropped from the list or focused.
        hit.gameObject = world.scene().createObject(c.other);
        hit.gameObject->setTag(c.tag);
        // Calling the handler directly makes the outcome independent of where the bomb would
        // really fall; the step after it lets the director act on the result.
        bomb->onCollisionEnter(hit);
        EXPECT_TRUE(bomb->hasCollision);
        world.steps(1);
        EXPECT_EQ(m.gameStatus, c.expected);
        EXPECT_FALSE(m.playerPlaneBomb) << "the bomb is gone";
        EXPECT_TRUE(m.buttonBombThrower->object().activeSelf());
        EXPECT_FALSE(m.playerPlaneIsPaused);
        if (c.expected == GameStatus::PLAYER_PLANE_MOVE_Continue) {
            EXPECT_GT(glm::length(body->velocity()), 1.0f) << "the flight goes on";
        }
        const std::string name = c.other;
        if (name == "Hammer1") {
            EXPECT_EQ(m.m_focusedObject, m.enemyHammer1);
            EXPECT_TRUE(m.enemyHammer1->getComponent<platform::Rigidbody>()->useGravity);
        }
        if (name == "EnemyTank1") {
            EXPECT_EQ(m.EnemyCharecters, std::vector<Ref<SceneObject>>{m.enemyTank2});
        }
        if (name == "EnemyTank2") {
            EXPECT_TRUE(m.EnemyCharecters.empty());
            EXPECT_EQ(m.m_focusedObject, m.enemyTank2);
        }
    }
}

// The counterpart of the outcomes above, where the plane was moving and both sliders were hidden.
// Here it stands still with the move slider showing, so a tank hit must lead to that slider's
// Begin state instead of the flight. Firing replaces the game status, so the way back cannot
// simply be read from it.
TEST_F(Weapons, TankHitGoesBackToTheSliderShowingWhenThePlaneIsAtRest) {
    Scene1Manager& m = *director;
    m.EnemyCharecters = {m.enemyTank1, m.enemyTank2};
    m.inventoryPlayerCommonBombs = 1;
    m.sliderMove->object().setActive(true);
    m.gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_Continue;
    plane->getComponent<platform::Rigidbody>()->setVelocity(glm::vec3(0.0f));
    m.playerPlaneCommonBombShoot();
    world.steps(1);
    platform::Collision hit;
    hit.gameObject = world.scene().createObject("EnemyTank1");
    m.playerPlaneBomb->getComponent<turns::Bomb>()->onCollisionEnter(hit);
    world.steps(1);
    EXPECT_EQ(m.gameStatus, GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin);
}

} // namespace
