// Trail boxes, the heat-seeking rocket and the heat trap on the real battle scene, set up as the
// plane duel. Contacts are delivered straight to the components with made-up other objects, so each
// outcome is tested by the name the rocket reads.

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/PlayerPlane1Manager.h"
#include "turns/PlayerTurn.h"
#include "turns/RocketPlaneLaunch.h"

#include <algorithm>
#include <gtest/gtest.h>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;
using turns::RocketPlaneLaunch;

namespace {

// A state that waits for an outside writer: what the rocket leaves alone stays.
constexpr GameStatus kWaiting = GameStatus::INTRO_MISSION5_Continue;

struct Rocket : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1Duel(world);
        ASSERT_TRUE(director);
        plane = director->playerPlane1;
        enemy = director->M5enemyPlane1;
        ASSERT_TRUE(plane && enemy);
    }

    std::size_t countNamed(const std::string& name) {
        return world.scene().findAll([&](const SceneObject& o) { return o.name() == name; }).size();
    }
    bool has(const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    }
    // The copy of a plane's rocket template, flying from `owner` at `target`, as a trail box makes it.
    RocketPlaneLaunch& launch(const Ref<SceneObject>& owner, const Ref<SceneObject>& target) {
        const Ref<SceneObject> tmpl = target == plane
                                          ? plane->getComponent<turns::PlayerPlane1Manager>()->rocket
                                          : target->getComponent<turns::EnemyPlaneManager>()->rocket;
        SceneObject& copy =
            world.scene().instantiate(*tmpl, owner->transform().position(), owner->transform().rotation());
        auto* r = copy.getComponent<RocketPlaneLaunch>();
        r->rocketOwner = owner;
        r->rocketTarget = target;
        copy.setActive(true);
        return *r;
    }
    // The receiver touches that scene object, or else a new object of that name.
    void touch(platform::Component& receiver, const std::string& otherName) {
        platform::Collision c;
        c.gameObject = world.scene().find(otherName);
        if (!c.gameObject)
            c.gameObject = world.scene().createObject(otherName);
        receiver.onCollisionEnter(c);
    }
    void fly(const Ref<SceneObject>& p, float speed) {
        p->getComponent<platform::Rigidbody>()->setVelocity(p->transform().forward() * speed);
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    Ref<SceneObject> plane, enemy;
};

TEST_F(Rocket, ATrailBoxFiresOnceAtItsOwnerAndOnlyForTheFlyingOpponent) {
    turns::addTrailBox(*enemy, 40.0f);
    director->activePlayerPlane = plane;
    director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
    auto& trailOwner = *enemy->getComponent<turns::EnemyPlaneManager>();
    auto& intruder = *plane->getComponent<platform::BoxCollider>();
    const auto rockets = [&] { return countNamed("RocketBlue1(Clone)"); };

    fly(plane, 0.4f); // too slow: a paused or settled plane passes through
    trailOwner.onTriggerEnter(intruder);
    EXPECT_EQ(rockets(), 0u);
    director->activePlayerPlane = director->playerPlane2; // not the plane flying this turn
    fly(plane, 0.5f);
    trailOwner.onTriggerEnter(intruder);
    EXPECT_EQ(rockets(), 0u);

    director->activePlayerPlane = plane;
    trailOwner.onTriggerEnter(intruder);
    ASSERT_EQ(rockets(), 1u);
    EXPECT_TRUE(world.log.contains("M5enemyPlane1: В мой trail влетел другой самолет - PlayerPlane1"));
    EXPECT_TRUE(director->playerPlaneIsPaused) << "the intruder freezes";
    auto* r = world.scene().find("RocketBlue1(Clone)")->getComponent<RocketPlaneLaunch>();
    EXPECT_EQ(r->rocketOwner, plane);
    EXPECT_EQ(r->rocketTarget, enemy);
    trailOwner.onTriggerEnter(intruder); // the same step, the box not gone yet: still one rocket
    world.run(0.05);
    EXPECT_EQ(enemy->getComponents<platform::BoxCollider>().size(), 1u) << "the trail box is used up";
    fly(plane, 5.0f);
    trailOwner.onTriggerEnter(intruder);
    EXPECT_EQ(rockets(), 1u);
}

// A rocket is born inside the plane that flew into the trail, and homing on a target close by it can
// turn back through that plane: it flies through its launcher, either way round, and the launcher
// stays in the battle.
TEST_F(Rocket, ARocketNeverMeetsThePlaneThatLaunchedIt) {
    for (const bool enemyLaunches : {true, false}) {
        SCOPED_TRACE(enemyLaunches ? "enemy launcher" : "player launcher");
        SetUp();
        Scene1Manager& m = *director;
        const Ref<SceneObject> launcher = enemyLaunches ? enemy : plane;
        const Ref<SceneObject> target = enemyLaunches ? plane : enemy;
        turns::addTrailBox(*target, 40.0f);
        (enemyLaunches ? m.activeEnemyPlane : m.activePlayerPlane) = launcher;
        m.gameStatus =
            enemyLaunches ? GameStatus::ENEMY_PLANE_MOVE_Continue : GameStatus::PLAYER_PLANE_MOVE_Continue;
        fly(launcher, 5.0f);
        platform::Component* trailOwner =
            enemyLaunches
                ? static_cast<platform::Component*>(target->getComponent<turns::PlayerPlane1Manager>())
                : target->getComponent<turns::EnemyPlaneManager>();
        trailOwner->onTriggerEnter(*launcher->getComponent<platform::BoxCollider>());
        const std::string rocketName = enemyLaunches ? "RocketRed1(Clone)" : "RocketBlue1(Clone)";
        const Ref<SceneObject> rocketObject = world.scene().find(rocketName);
        ASSERT_TRUE(rocketObject);
        auto* rocket = rocketObject->getComponent<RocketPlaneLaunch>();
        world.run(1.2); // its collider is on
        // The launcher stands right in the rocket's way.
        const platform::Transform& r = rocketObject->transform();
        launcher->transform().setPosition(r.position() + r.forward() * 3.0f);
        world.run(0.5);
        EXPECT_FALSE(rocket->isRocketExplose);
        const auto& list = enemyLaunches ? m.EnemyCharecters : m.PlayerCharecters;
        EXPECT_TRUE(has(list, launcher));
        EXPECT_FALSE(enemyLaunches ? launcher->getComponent<turns::EnemyPlaneManager>()->isHitedByRocket
                                   : launcher->getComponent<turns::PlayerPlane1Manager>()->isHitedByRocket);
    }
}

TEST_F(Rocket, ContactOutcomesByTheOtherName) {
    struct Case {
        const char* other;
        bool playerPaused, enemyPaused;
        GameStatus stateAfterHit; // kWaiting: the state is left as it was
        bool rocketGoneAtOnce;    // blown up in the air, not just switched off
    };
    const Case cases[] = {
        {"PlayerPlane1", false, true, kWaiting, false},
        {"PlayerPlane1", false, false, GameStatus::PLAYER_CHOOSING_PLANE_Begin, false},
        {"M5enemyPlane1", true, false, kWaiting, false},
        {"M5enemyPlane1", false, false, GameStatus::ENEMY_CHOOSING_AI_Begin, false},
        {"townHouse", true, false, kWaiting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.other) + (c.playerPaused ? " player paused" : "") +
                     (c.enemyPaused ? " enemy paused" : ""));
        SetUp();
        director->activePlayerPlane = plane;
        director->activeEnemyPlane = enemy;
        director->gameStatus = kWaiting;
        if (c.playerPaused)
            director->pause_Player_Plane();
        if (c.enemyPaused)
            director->pause_Enemy_Plane();
        const bool atPlayer = std::string(c.other).starts_with("Player");
        RocketPlaneLaunch& r = atPlayer ? launch(enemy, plane) : launch(plane, enemy);
        world.run(0.05);
        const Ref<SceneObject> rocket = r.object();
        const auto smallExplosions = countNamed("mySmallExplosion(Clone)");
        touch(r, c.other);
        EXPECT_TRUE(r.isRocketExplose);
        EXPECT_EQ(director->gameStatus, c.stateAfterHit);
        world.run(0.05);
        if (c.rocketGoneAtOnce) {
            EXPECT_FALSE(rocket);
            EXPECT_TRUE(world.log.contains("Ракета с толкнулась с townHouse"));
            EXPECT_GT(countNamed("mySmallExplosion(Clone)"), smallExplosions);
            EXPECT_FALSE(director->playerPlaneIsPaused) << "the launcher flies on at once";
            continue;
        }
        if (atPlayer) {
            EXPECT_FALSE(has(director->PlayerCharecters, plane));
            EXPECT_TRUE(plane->getComponent<turns::PlayerPlane1Manager>()->isHitedByRocket);
        } else {
            EXPECT_FALSE(has(director->EnemyCharecters, enemy));
            EXPECT_TRUE(enemy->getComponent<turns::EnemyPlaneManager>()->isHitedByRocket);
        }
        if (!c.playerPaused && !c.enemyPaused) {
            EXPECT_FALSE(rocket) << "nothing to resume: the rocket goes at once";
            continue;
        }
        // A frozen launcher resumes 5 s after the hit; the rocket waits for that, switched off.
        ASSERT_TRUE(rocket);
        EXPECT_FALSE(rocket->activeSelf());
        world.run(4.8);
        EXPECT_TRUE(director->playerPlaneIsPaused || director->enemyPlaneIsPaused);
        world.run(0.3);
        EXPECT_FALSE(director->playerPlaneIsPaused || director->enemyPlaneIsPaused);
        EXPECT_FALSE(rocket);
    }
}

TEST_F(Rocket, ARocketIgnoresOtherRocketsAndAnySecondContact) {
    RocketPlaneLaunch& r = launch(enemy, plane);
    world.run(0.05);
    touch(r, "RocketBlue1(Clone)");
    EXPECT_FALSE(r.isRocketExplose);
    EXPECT_TRUE(world.log.contains("Ракета с толкнулась с RocketBlue1(Clone)"));
    director->gameStatus = kWaiting;
    touch(r, "M5enemyPlane2");
    touch(r, "PlayerPlane1");
    EXPECT_TRUE(has(director->PlayerCharecters, plane)) << "only the first contact counts";
}

TEST_F(Rocket, HittingTheLastPlayerPlaneEndsTheMissionAndBringsThePlaneDown) {
    // Mission 8's end check has no rule for lost planes; the rocket's hit still loses it.
    for (int mission : {8, 5}) {
        SCOPED_TRACE(mission);
        director->inventoryCurrentMission = mission;
        director->gameStatus = kWaiting;
        director->PlayerCharecters = {plane};
        RocketPlaneLaunch& r = launch(enemy, plane);
        world.run(0.05);
        touch(r, "PlayerPlane1");
        EXPECT_EQ(director->gameStatus, GameStatus::MISSION_UNIVERSAL_FAILED_Begin);
        EXPECT_EQ(director->m_focusedObject, plane);
        EXPECT_TRUE(plane->getComponent<platform::Rigidbody>()->useGravity) << "crashPlayerPlane";
    }
}

TEST_F(Rocket, TheHeatTrapButtonShowsOnlyWhileARocketHomesOnAPlayerPlane) {
    // Far apart, so that neither rocket arrives within the test.
    enemy->transform().setPosition(plane->transform().position() + glm::vec3(0, 0, 400));
    const Ref<SceneObject> button = director->buttonShootTeplo->object();
    RocketPlaneLaunch& atEnemy = launch(plane, enemy);
    world.run(5.0);
    EXPECT_FALSE(button->activeSelf()) << "a rocket at an enemy offers no heat trap";
    world.scene().destroy(atEnemy.object());
    RocketPlaneLaunch& atPlayer = launch(enemy, plane);
    world.run(3.9);
    EXPECT_FALSE(button->activeSelf()) << "not before homing starts at 4 s";
    world.run(0.2);
    EXPECT_TRUE(button->activeSelf());
    touch(atPlayer, "townHouse");
    EXPECT_FALSE(button->activeSelf()) << "hidden again once the rocket has had its contact";
}

TEST_F(Rocket, HeatTrapCostsOneEachPressAndBlowsTheRocketUpTwoSecondsLater) {
    director->panelNoAmmo->setActive(false);
    director->inventoryPlayerTeplo = 0;
    director->shootTeplo(); // none left: the player is told and nothing else happens
    EXPECT_TRUE(director->panelNoAmmo->activeSelf());

    director->inventoryPlayerTeplo = 2;
    director->shootTeplo(); // no rocket in the air: nothing happens and nothing is spent
    EXPECT_EQ(director->inventoryPlayerTeplo, 2);

    enemy->transform().setPosition(plane->transform().position() + glm::vec3(0, 0, 400));
    director->activeEnemyPlane = enemy;
    director->pause_Enemy_Plane();
    RocketPlaneLaunch& r = launch(enemy, plane);
    const Ref<SceneObject> rocket = r.object();
    world.run(0.1);
    director->shootTeplo();
    director->shootTeplo(); // twice within the 2 s: two traps; the second blast finds the rocket gone
    EXPECT_EQ(director->inventoryPlayerTeplo, 0);
    EXPECT_EQ(world.engine->store()->getInt("playerTeplo"), 0);
    EXPECT_EQ(director->playerTeploCountText->text, "0");
    world.run(1.8);
    EXPECT_TRUE(rocket) << "it keeps homing for 2 s";
    world.run(0.3);
    EXPECT_FALSE(rocket);
    EXPECT_FALSE(director->enemyPlaneIsPaused) << "the launcher flies on";
    world.run(2.1);
}

// A target inside the rocket's turning circle is circled, never reached: the rocket burns out, blows
// up in the air and its frozen launcher flies on, so the battle goes on.
TEST_F(Rocket, ARocketThatCannotReachItsTargetBurnsOutAndFreesItsLauncher) {
    director->activeEnemyPlane = enemy;
    director->pause_Enemy_Plane();
    RocketPlaneLaunch& r = launch(enemy, plane);
    const Ref<SceneObject> rocket = r.object();
    r.object().getComponent<platform::BoxCollider>()->setTrigger(true); // it circles without a hit
    world.run(RocketPlaneLaunch::kHomingDelay + RocketPlaneLaunch::kHomingFuel - 1.0f);
    EXPECT_TRUE(rocket) << "still homing";
    EXPECT_TRUE(director->enemyPlaneIsPaused);
    world.run(1.5);
    EXPECT_FALSE(rocket);
    EXPECT_FALSE(director->enemyPlaneIsPaused) << "the launcher flies on";
    EXPECT_FALSE(director->buttonShootTeplo->object().activeSelf());
}

} // namespace
