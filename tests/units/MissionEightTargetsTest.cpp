// Mission 8's yellow barrels and trucks on the real battle scene: what kills each, what it pays, how
// the last one ends the mission, and whether the scene puts them where a plane can reach them.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/Bomb.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>
#include <string>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// A state that waits for an outside writer: what the targets leave alone stays.
constexpr GameStatus kWaiting = GameStatus::INTRO_MISSION8_ANIMATION_Continue;

// Barrels and trucks carry different components, each with its own flag. A unit without the barrel
// component is taken for a truck, so only call this on one of the two kinds.
bool isDead(const SceneObject& unit) {
    if (const auto* b = unit.getComponent<units::M8BarrelsManager>())
        return b->isDead;
    return unit.getComponent<units::M8TruckManager>()->isDead;
}

// Level1 in mission 8's play: the targets shown and started, the flow waiting.
Ref<Scene1Manager> startMission8(testing_support::TestWorld& world) {
    Ref<Scene1Manager> m = testing_support::startLevel1(world);
    // ASSERT macros work only in functions returning void, so an empty reference goes back and the
    // caller's ASSERT_TRUE reports the failure.
    if (!m)
        return m;
    m->inventoryCurrentMission = 8;
    m->gameStatus = kWaiting;
    m->M8EnemyVechiclesCollection->setActive(true);
    world.run(0.05); // the targets start and find the director
    return m;
}

// Each test gets its own world with every target alive; within one test the kills add up, since
// nothing brings a target back.
struct MissionEight : ::testing::Test {
    void SetUp() override {
        director = startMission8(world);
        ASSERT_TRUE(director);
    }
    Ref<SceneObject> unit(const char* name) { return world.scene().find(name); }
    // The unit touches a new object of that name.
    void hit(const Ref<SceneObject>& target, const std::string& by) {
        // The contact is handed straight to the components, with no physics step, so whatever it
        // causes can be checked as soon as the call returns. Every component hears it, and the
        // other object matters here by its name.
        platform::Collision c;
        c.gameObject = world.scene().createObject(by);
        for (const auto& comp : target->components())
            comp->onCollisionEnter(c);
    }
    // Gives each kind the weapon that kills it, a bullet for barrels and a bomb for trucks, so
    // that `survivor` is the only target left standing.
    void killAllBut(const char* survivor) {
        for (const Ref<SceneObject>& u : director->M8EnemyUnits)
            if (u->name() != survivor)
                hit(u, u->getComponent<units::M8BarrelsManager>() ? "playerPlaneBullet(Clone)" : "BombCopy");
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
};

TEST_F(MissionEight, EachTargetDiesOnlyToItsWeaponPaysOnceAndBurns) {
    struct Case {
        const char* target;
        const char* by;
        bool dies;
        int money, score;
    };
    // The rows share one world, so a target killed in one row must not be expected to survive in a
    // later one: M8truck2 appears twice because neither contact kills it. "BULLET" shows that
    // letter case does not matter.
    const Case cases[] = {
        {"M8barrel1", "playerPlaneBullet(Clone)", true, 50, 50},
        {"M8barrel2", "BULLET", true, 50, 50},
        {"M8barrel3", "playerPlaneBombTemplate(Clone)", false, 0, 0},
        {"M8truck1", "playerPlaneBombTemplate(Clone)", true, 150, 200},
        {"M8truck2", "playerPlaneBullet(Clone)", false, 0, 0},
        {"M8truck2", "PlayerPlane1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " hit by " + c.by);
        Scene1Manager& m = *director;
        const Ref<SceneObject> target = unit(c.target);
        ASSERT_TRUE(target);
        // The totals carry over from row to row, so each row compares differences: the two barrels
        // have already paid 100 by the time M8truck1 must add 150.
        const int money = m.inventoryPlayerMoney, score = m.inventoryPlayerScore;
        // Cleared so that a match below can only come from this row's contact.
        m.m_focusedObject.reset();
        for (int twice = 0; twice < 2; ++twice)
            hit(target, c.by);
        EXPECT_EQ(isDead(*target), c.dies);
        EXPECT_EQ(m.inventoryPlayerMoney - money, c.money) << "paid once, however often it is hit";
        EXPECT_EQ(m.inventoryPlayerScore - score, c.score);
        EXPECT_EQ(m.m_focusedObject == target, c.dies);
        platform::Transform* fire = target->transform().find("myFire1_Small");
        ASSERT_NE(fire, nullptr) << "every target has its own fire";
        EXPECT_EQ(fire->object().getComponent<platform::ParticleEffect>()->isPlaying(), c.dies);
        if (c.dies) {
            EXPECT_NEAR(glm::distance(fire->eulerAngles(), glm::vec3(270.0f, 0.0f, 0.0f)), 0.0f, 0.1f)
                << "the flames point up";
        }
        // Only three targets die in the whole table; M8barrel3 and M8truck2, at least, are still
        // standing, so the mission must not end.
        EXPECT_EQ(m.gameStatus, kWaiting) << "targets are left";
    }
}

TEST_F(MissionEight, ABombedTruckIsThrownToPhysicsAndABarrelStaysPut) {
    const Ref<SceneObject> truck = unit("M8truck2");
    const Ref<SceneObject> barrel = unit("M8barrel1");
    const glm::vec3 barrelAt = barrel->transform().position();
    hit(truck, "playerPlaneBombTemplate(Clone)");
    hit(barrel, "playerPlaneBullet(Clone)");
    auto* body = truck->getComponent<platform::Rigidbody>();
    // No step has run since the hit, so the body's new settings and speeds come from the contact
    // itself and not from the simulation.
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(body->velocity().y, 0.0f) << "thrown up";
    EXPECT_GT(glm::length(body->angularVelocity()), 0.0f) << "and rolled";
    world.run(0.5);
    // Compared exactly, without a tolerance: a barrel that has been shot must not shift at all in
    // half a second.
    EXPECT_EQ(barrel->transform().position(), barrelAt);
}

TEST_F(MissionEight, TheLastTargetBlowsThePlantUpWhateverThePlanes) {
    Scene1Manager& m = *director;
    m.PlayerCharecters.clear(); // a plane crashing at the same moment does not matter
    killAllBut("M8barrel3");
    // One target short of the end, so neither the state nor the completion flag may have changed
    // yet.
    EXPECT_EQ(m.gameStatus, kWaiting);
    EXPECT_FALSE(m.missionComleted);
    hit(unit("M8barrel3"), "playerPlaneBullet(Clone)");
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION8_PLANT_EXPLOSE_Begin) << "in the same contact";
    EXPECT_TRUE(m.missionComleted);
}

// The bomb and the truck both hear the contact, in either order; the bomb's own outcome must not
// write over the plant's explosion.
TEST(MissionEightBomb, ABombOnTheLastTruckKeepsTheCompletionInEitherOrder) {
    // Each order needs a world of its own, because the first pass uses up the targets. That is why
    // this is a plain TEST and not one on the fixture.
    for (bool truckFirst : {true, false}) {
        SCOPED_TRACE(truckFirst ? "truck first" : "bomb first");
        testing_support::TestWorld fresh;
        Ref<Scene1Manager> m = startMission8(fresh);
        ASSERT_TRUE(m);
        for (const Ref<SceneObject>& u : m->M8EnemyUnits) {
            if (u->name() == "M8truck1")
                continue;
            platform::Collision c;
            c.gameObject = fresh.scene().createObject(u->name().starts_with("M8barrel") ? "bullet" : "bomb");
            for (const auto& comp : u->components())
                comp->onCollisionEnter(c);
        }
        // Set after the other targets are dead, as if the bomb were in flight. With the truck
        // first, the bomb must leave the completion alone; with the bomb first, the truck's
        // completion must still win over whatever the bomb left.
        m->gameStatus = GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue;
        SceneObject& bomb = fresh.scene().instantiate(*m->playerPlaneBombTemplate, glm::vec3(0.0f),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        bomb.setActive(true); // no step: its first contact is the truck's
        const Ref<SceneObject> truck = fresh.scene().find("M8truck1");
        // One contact seen from both sides: each collision names the other party, the bomb for the
        // truck and the truck for the bomb.
        platform::Collision onTruck, onBomb;
        onTruck.gameObject = bomb;
        onBomb.gameObject = truck;
        auto* truckManager = truck->getComponent<units::M8TruckManager>();
        auto* bombComponent = bomb.getComponent<turns::Bomb>();
        ASSERT_NE(bombComponent, nullptr);
        if (truckFirst) {
            truckManager->onCollisionEnter(onTruck);
            bombComponent->onCollisionEnter(onBomb);
        } else {
            bombComponent->onCollisionEnter(onBomb);
            truckManager->onCollisionEnter(onTruck);
        }
        EXPECT_EQ(m->gameStatus, GameStatus::MISSION8_PLANT_EXPLOSE_Begin);
    }
}

// Planes fly level at one height with their guns straight ahead, bombs fall to the ground: the
// barrels must stand in the guns' line, the trucks on the ground, each with its component.
TEST_F(MissionEight, TheSceneAuthorsEveryTargetWhereAPlaneCanReachIt) {
    Scene1Manager& m = *director;
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(m.M8EnemyUnits.empty());
    const float gunHeight = m.playerPlanesAirHeight - 0.2f; // the muzzle sits under the plane's pivot
    int barrels = 0, trucks = 0;
    for (const Ref<SceneObject>& u : m.M8EnemyUnits) {
        ASSERT_TRUE(u);
        SCOPED_TRACE(u->name());
        const bool barrel = u->name().find("barrel") != std::string::npos;
        if (barrel) {
            ++barrels;
            ASSERT_NE(u->getComponent<units::M8BarrelsManager>(), nullptr);
            EXPECT_TRUE(u->getComponent<units::M8BarrelsManager>()->myBigExplosion);
            const platform::Bounds b = u->getComponent<platform::BoxCollider>()->bounds();
            // Together with the next line this requires the box to straddle the gun's height; a
            // barrel wholly above or below it could not be hit by level fire.
            EXPECT_LT(b.min().y, gunHeight);
            EXPECT_GT(b.max().y, gunHeight);
        } else {
            ++trucks;
            ASSERT_NE(u->getComponent<units::M8TruckManager>(), nullptr);
            EXPECT_TRUE(u->getComponent<units::M8TruckManager>()->myBigExplosion);
            EXPECT_LT(u->transform().position().y, 1.0f);
        }
        // On the plant's grounds.
        EXPECT_LT(glm::distance(glm::vec2(u->transform().position().x, u->transform().position().z),
                                glm::vec2(410.0f, 394.0f)),
                  150.0f);
    }
    // The loop checks whichever kind it finds, so these counts make sure that both kinds are
    // really in the list.
    EXPECT_GE(barrels, 1);
    EXPECT_GE(trucks, 1);
}

// Starts the level without startMission8, which would show the vehicles itself and spoil the first
// check.
TEST(MissionEightScene, ThePlantHasItsFifteenBlastsACraneAndItsVehiclesWaitOffStage) {
    testing_support::TestWorld fresh;
    Ref<Scene1Manager> m = testing_support::startLevel1(fresh);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->M8EnemyVechiclesCollection->activeSelf()) << "shown by mission 8's intro only";
    ASSERT_GE(m->M8PlantExplosion.size(), 15u);
    // Collects the blasts by address, so one object listed twice shows up: fifteen entries with
    // one repeated give a set of fourteen, and the sizes differ.
    std::set<const SceneObject*> distinct;
    for (const Ref<SceneObject>& e : m->M8PlantExplosion) {
        ASSERT_TRUE(e);
        EXPECT_NE(e->getComponent<platform::ParticleEffect>(), nullptr) << e->name();
        distinct.insert(e.get());
    }
    EXPECT_EQ(distinct.size(), m->M8PlantExplosion.size());
    auto* crane = m->M8Kran->getComponent<platform::Animator>();
    ASSERT_NE(crane, nullptr);
    EXPECT_FALSE(crane->defaultState.empty()) << "an animator plays only its default state";
}

} // namespace
