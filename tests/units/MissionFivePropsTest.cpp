// Mission 5's trap on the real battle scene: a bullet on the barrel drops the stone, and the stone
// (and only something named like a rock) sinks the armed river boat, which fires at planes over it.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/camera/Ray.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/M5RiverBoat.h"
#include "units/M5barrel.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Each test starts from level 1 already in mission 5. The boat pointer is raw and belongs to the
// director's current enemy boat, so whoever starts the level again must go through SetUp, which
// fetches director and boat together.
struct MissionFive : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        Scene1Manager& m = *director;
        // What mission 5's intro leaves: the barrel out, the boat's hull solid.
        m.inventoryCurrentMission = 5;
        // The tests compare against this status: a sinking moves it to ENEMY_CHOOSING_AI_Begin, so
        // a touch that does nothing shows as no change.
        m.gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
        m.M5barrel->setActive(true);
        m.M5enemyBoat->setActive(true);
        m.M5enemyBoat->getComponent<platform::CapsuleCollider>()->setEnabled(true);
        boat = m.M5enemyBoat->getComponent<units::M5RiverBoat>();
        ASSERT_NE(boat, nullptr);
    }
    // Calls the boat's handler directly with a fresh object, so no physics step is needed and the
    // name is what differs from one touch to the next.
    void touchBoat(const char* name) {
        platform::Collision hit;
        hit.gameObject = world.scene().createObject(name);
        boat->onCollisionEnter(hit);
    }

    // Declared before director because members are destroyed in reverse order: the reference is
    // let go while the world still exists.
    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    units::M5RiverBoat* boat = nullptr;
};

TEST_F(MissionFive, TheShotBarrelDropsTheStoneOnTheBoat) {
    Scene1Manager& m = *director;
    // Looked up before the shot and held, so the loop below can tell whether the same stone is
    // still there.
    Ref<SceneObject> stone = world.scene().find("M5rock");
    ASSERT_TRUE(stone);
    platform::Collision shot;
    shot.gameObject = world.scene().createObject("playerPlaneBullet(Clone)");
    m.M5barrel->getComponent<units::M5barrel>()->onCollisionEnter(shot);
    EXPECT_TRUE(m.M5barrel->destroyRequested());
    // At most 480 frames, or 8 s of game time. The loop stops on the frame the boat dies, so the
    // checks after it see the status as the sinking left it.
    for (int frame = 0; frame < 8 * 60 && !boat->isDead; ++frame) {
        world.run(1.0 / 60.0);
        ASSERT_TRUE(stone) << "the stone outlives its barrel";
        // The camera has to be following the stone from the very first frame after the shot, not
        // only at some point in its fall.
        if (frame == 0) {
            EXPECT_TRUE(
                world.scene().find("vCamFollowStone")->getComponent<platform::VirtualCamera>()->isLive());
        }
    }
    ASSERT_TRUE(boat->isDead) << "the stone ended at " << stone->transform().position().x << ", "
                              << stone->transform().position().y << ", " << stone->transform().position().z;
    EXPECT_TRUE(boat->collided);
    EXPECT_EQ(m.m_focusedObject, m.M5enemyBoat);
    EXPECT_EQ(m.gameStatus, GameStatus::ENEMY_CHOOSING_AI_Begin) << "the sinking starts the enemy's turn";
    EXPECT_FALSE(m.M5enemyBoat->getComponent<platform::Rigidbody>()->isKinematic);
}

// Planes fly level at one height and their guns fire straight ahead, so the barrel must stand in
// that line of fire, not above it on its crag, and the crag must not shield it.
TEST_F(MissionFive, TheBarrelStandsInTheGunsLineOfFire) {
    Scene1Manager& m = *director;
    const glm::vec3 barrel = m.M5barrel->transform().position();
    // Takes the barrel's x and z but the planes' height, so the rays run level where bullets fly
    // and reach the barrel only if its collider spans that height.
    const glm::vec3 aim(barrel.x, m.playerPlanesAirHeight, barrel.z);
    // Each offset is where the ray starts relative to the aim, and its negated direction points
    // back at it. The longest, (40, 0, 40), is about 57 units away, well within the 100 of the
    // ray.
    for (const glm::vec3 from : {glm::vec3(-60, 0, 0), glm::vec3(0, 0, -60), glm::vec3(40, 0, 40)}) {
        SCOPED_TRACE(testing::Message() << "a shot from " << from.x << ", " << from.z);
        platform::RaycastHit hit;
        ASSERT_TRUE(
            world.engine->physics().raycast(platform::Ray{aim + from, -glm::normalize(from)}, 100, hit));
        EXPECT_EQ(hit.object, m.M5barrel) << "hit " << (hit.object ? hit.object->name() : "nothing");
    }
}

TEST_F(MissionFive, OnlyARockSinksTheBoatAndOnlyOnce) {
    struct Case {
        const char* other;
        bool sinks;
    };
    // The names pin down the match: "M5rock" and "BigRock" differ in the case of the r and both
    // sink the boat, while "Stone" does not.
    const Case cases[] = {{"playerPlaneBullet(Clone)", false},
                          {"Stone", false},
                          {"PlayerPlane1", false},
                          {"M5rock", true},
                          {"BigRock", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        // A sunk boat cannot serve the next case, so the level is started again for each name.
        SetUp();
        touchBoat(c.other);
        EXPECT_EQ(boat->isDead, c.sinks);
        EXPECT_EQ(director->gameStatus,
                  c.sinks ? GameStatus::ENEMY_CHOOSING_AI_Begin : GameStatus::PLAYER_PLANE_MOVE_Continue);
        // The collider may be gone already or only marked for destruction; either counts as
        // removed.
        EXPECT_EQ(director->M5enemyBoat->getComponent<platform::CapsuleCollider>() == nullptr ||
                      director->M5enemyBoat->getComponent<platform::CapsuleCollider>()->destroyRequested(),
                  c.sinks);
        if (!c.sinks)
            continue;
        // Put back by hand so that a second sinking would show up as a change of status.
        director->gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
        touchBoat("M5rock");
        EXPECT_EQ(director->gameStatus, GameStatus::PLAYER_PLANE_MOVE_Continue)
            << "a second rock does nothing";
    }
}

TEST_F(MissionFive, APlaneOverTheBoatDrawsFourShotsAimedWhereItEntered) {
    Scene1Manager& m = *director;
    SceneObject& plane = *m.playerPlane1;
    plane.setActive(true);
    plane.transform().setPosition(m.M5enemyBoat->transform().position() + glm::vec3(30, 40, 20));
    const glm::vec3 entered = plane.transform().position();
    boat->onTriggerEnter(*plane.getComponent<platform::BoxCollider>());
    plane.transform().setPosition(entered + glm::vec3(200, 0, 0)); // flies on; the burst does not follow
    const platform::Transform& turret = boat->turret->transform();
    // Both vectors have length 1, so 0.999 allows about 2.5 degrees of error. No frame has run
    // since the plane entered, so the turret must turn within the handler itself.
    EXPECT_GT(glm::dot(turret.forward(), glm::normalize(entered - turret.position())), 0.999f);

    int shots = 0;
    const auto count = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            world.run(1.0 / 60.0);
            for (const Ref<SceneObject>& b : world.scene().findAll(
                     [](const SceneObject& o) { return o.name() == "TankBullet(Clone)"; })) {
                // Renaming takes the bullet out of the next frame's search; otherwise one that
                // lives for several frames would be counted again in each.
                b->setName("TankBullet(counted)");
                ++shots;
            }
        }
    };
    count(1.5);
    EXPECT_EQ(shots, 2) << "at 0 and 1 s";
    boat->onTriggerEnter(
        *plane.getComponent<platform::BoxCollider>()); // a second pass while these are pending
    count(4.0);
    // Two shots were seen before the second pass, two of the first burst were still pending, and
    // the second burst adds four: 2 + 2 + 4 = 8. A new entry must neither cancel nor replace the
    // burst under way.
    EXPECT_EQ(shots, 8);
}

} // namespace
