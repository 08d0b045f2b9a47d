// What destroys the ground units and what it pays, on the real battle scene: missiles (the tank
// needs two), bombs, planes and drones; and the timing of the units' machine gun.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/Hammer1Manager.h"
#include "units/Tank2Manager.h"

#include <gtest/gtest.h>

using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

struct UnitDamage : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        director->enemyTank2->setActive(true);
        tank = director->enemyTank2->getComponent<units::Tank2Manager>();
        ASSERT_NE(tank, nullptr);
        director->inventoryPlayerMoney = 0;
        director->inventoryPlayerScore = 0;
    }
    // A contact with a new object of that name; with a body moving at `speed` m/s when speed >= 0.
    Ref<SceneObject> touch(const char* name, float speed = -1.0f) {
        platform::Collision hit;
        hit.gameObject = world.scene().createObject(name);
        if (speed >= 0.0f) {
            auto& body = hit.gameObject->addComponent<platform::Rigidbody>();
            body.useGravity = false;
            world.steps(1);
            body.setVelocity({speed, 0, 0});
        }
        tank->onCollisionEnter(hit);
        return hit.gameObject;
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    units::Tank2Manager* tank = nullptr;
};

TEST_F(UnitDamage, TheSecondMissileDestroysATankAndEveryLaterOnePaysAgain) {
    Scene1Manager& m = *director;
    touch("M4missle");
    EXPECT_EQ(m.inventoryPlayerMoney, 0) << "one missile is not enough";
    EXPECT_TRUE(m.enemyTank2->getComponent<platform::Animator>()->enabled());
    touch("M4missle");
    EXPECT_EQ(m.inventoryPlayerMoney, 150);
    EXPECT_EQ(m.inventoryPlayerScore, 200);
    EXPECT_FALSE(m.enemyTank2->getComponent<platform::Animator>()->enabled()) << "the wreck leaves its clip";
    EXPECT_TRUE(m.enemyTank2->getComponent<platform::Rigidbody>()->useGravity);
    touch("M4missle");
    EXPECT_EQ(m.inventoryPlayerMoney, 300);
    EXPECT_FALSE(tank->isDead) << "missiles never mark the tank dead";
    m.cancelInvoke("checkNewRankWithDelay"); // a new rank's prompt would freeze the game
    world.run(61.0);
    EXPECT_FALSE(m.enemyTank2->activeSelf()) << "the wreck is switched off after a minute";
}

TEST_F(UnitDamage, BombsPlanesAndDronesDestroyATankOnce) {
    struct Case {
        const char* other;
        float speed; // of its body; below 0: none
        bool destroys;
    };
    const Case cases[] = {{"Bomb(Clone)", -1, true}, {"drone1Red(Clone)", -1, true},
                          {"PlayerPlane1", 5, true}, {"PlayerPlane2", -1, false},
                          {"Terrain", -1, false},    {"Hammer1", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        SetUp();
        Scene1Manager& m = *director;
        touch(c.other, c.speed);
        EXPECT_EQ(tank->isDead, c.destroys);
        EXPECT_EQ(m.inventoryPlayerMoney, c.destroys ? 150 : 0);
        EXPECT_EQ(m.inventoryPlayerScore, c.destroys ? 200 : 0);
        if (!c.destroys)
            continue;
        EXPECT_EQ(m.m_focusedObject, m.enemyTank2);
        touch("Bomb(Clone)");
        EXPECT_EQ(m.inventoryPlayerMoney, 150) << "a dead tank pays once";
    }
}

// Mission 3: a fast plane wrecks the second tank. The wreck leaves the enemy list and never takes a
// turn again (its replayed last turn would shell the house from the grave); when it was the last
// tank the mission is won at once.
TEST_F(UnitDamage, ATankWreckedByAPlaneTakesNoMoreTurnsAndTheLastOneWinsTheMission) {
    using battle::GameStatus;
    Scene1Manager& m = *director;
    m.inventoryCurrentMission = 3;
    m.missionComleted = false;
    m.EnemyCharecters = {m.enemyTank1, m.enemyTank2};
    m.tank2Status = battle::TANK2Status::HOD4_done; // next turn: the house again
    touch("PlayerPlane1", 5);
    ASSERT_TRUE(tank->isDead);
    EXPECT_EQ(m.EnemyCharecters, std::vector<Ref<SceneObject>>{m.enemyTank1});
    EXPECT_FALSE(m.missionComleted) << "one tank is left: the battle goes on";

    const int houseHits = m.domPomeshekaWasShootedCount;
    m.gameStatus = GameStatus::ENEMY_TANK2_SCENARIO; // a pick of the wreck, however it came
    world.steps(3);
    EXPECT_EQ(m.domPomeshekaWasShootedCount, houseHits);
    EXPECT_NE(m.gameStatus, GameStatus::ENEMY_TANK2_HOD5_Continue);
    EXPECT_NE(m.gameStatus, GameStatus::DOM_POMESHEKA_WAS_FIRED_BY_TANK_begin);

    SetUp(); // the other way round: tank 1 was bombed before
    Scene1Manager& again = *director;
    again.inventoryCurrentMission = 3;
    again.EnemyCharecters = {again.enemyTank2};
    touch("PlayerPlane1", 5);
    EXPECT_TRUE(again.EnemyCharecters.empty());
    EXPECT_EQ(again.gameStatus, GameStatus::MISSION3_COMPLETED_Begin);
    EXPECT_TRUE(again.missionComleted);
}

TEST_F(UnitDamage, APlaneRestingAgainstATankLosesItsBodyAndTheTankSurvives) {
    const Ref<SceneObject> wreck = touch("EnemyPlane3", 0.01f);
    world.run(0.05);
    EXPECT_EQ(wreck->getComponent<platform::Rigidbody>(), nullptr);
    EXPECT_FALSE(tank->isDead);
}

TEST_F(UnitDamage, AMissileBlowsUpTheJeepEveryTime) {
    Scene1Manager& m = *director;
    m.enemyHammer1->setActive(true);
    auto* jeep = m.enemyHammer1->getComponent<units::Hammer1Manager>();
    ASSERT_NE(jeep, nullptr);
    const auto explosions = [&] {
        return world.scene()
            .findAll([](const SceneObject& o) { return o.name() == "myBigExplosion(Clone)"; })
            .size();
    };
    platform::Collision hit;
    hit.gameObject = world.scene().createObject("Bomb");
    jeep->onCollisionEnter(hit);
    EXPECT_EQ(explosions(), 0u) << "only missiles touch the jeep here";
    hit.gameObject = world.scene().createObject("M4missle");
    jeep->onCollisionEnter(hit);
    jeep->onCollisionEnter(hit);
    EXPECT_EQ(explosions(), 2u);
    EXPECT_FALSE(m.enemyHammer1->getComponent<platform::Animator>()->enabled());
    EXPECT_EQ(m.inventoryPlayerMoney, 0) << "the jeep pays nothing";
}

TEST_F(UnitDamage, TheGunFiresAfterHalfASecondThenEveryFifthOfASecondUntilDisabled) {
    Scene1Manager& m = *director;
    m.enemyHammer1->setActive(true);
    auto* jeep = m.enemyHammer1->getComponent<units::Hammer1Manager>();
    int shots = 0;
    const auto count = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
            world.run(1.0 / 60.0);
            for (const Ref<SceneObject>& b : world.scene().findAll(
                     [](const SceneObject& o) { return o.name() == "TankBullet(Clone)"; })) {
                b->setName("TankBullet(counted)");
                ++shots;
            }
        }
    };
    jeep->GunEnable();
    count(0.45);
    EXPECT_EQ(shots, 0);
    count(0.55); // to 1.0 s
    jeep->GunDisable();
    EXPECT_EQ(shots, 3) << "at 0.5, 0.7 and 0.9 s";
    count(1.0);
    EXPECT_EQ(shots, 3);
}

} // namespace
