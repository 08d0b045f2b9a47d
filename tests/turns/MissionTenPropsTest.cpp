// Mission 10's props on the real battle scene, moved by real physics: the coordinates are taken by
// the first flying player plane only and ride along with it; the own runway starts the rocket's
// launch once, and only for a plane that carries them.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/PlayerPlane1Manager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

struct MissionTen : ::testing::Test {
    void SetUp() override {
        world.store().setInt(progression::kCurrentMission, 10);
        director = testing_support::startLevel1(world);
        ASSERT_TRUE(director);
        world.steps(3);
        // The briefing waits for its button, so the director moves nothing while the planes fly.
        ASSERT_EQ(director->gameStatus, GameStatus::INTRO_MISSION10_Continue);
        coordinates = director->enemyBaseCoordinates;
        ASSERT_TRUE(coordinates && coordinates->activeInHierarchy());
    }
    turns::PlayerPlane1Manager& pilot(const Ref<SceneObject>& plane) {
        return *plane->getComponent<turns::PlayerPlane1Manager>();
    }
    // The plane flies level from `from`, pushed to `speed` m/s along `direction`, for that long (the
    // air slows it down as in a move: 150 m/s carries it some 60 m).
    void fly(const Ref<SceneObject>& plane, glm::vec3 from, glm::vec3 direction, float seconds,
             float speed = 150.0f) {
        from.y = director->playerPlanesAirHeight;
        plane->transform().setPosition(from);
        plane->transform().lookAt(from + direction);
        plane->getComponent<platform::Rigidbody>()->setVelocity(glm::normalize(direction) * speed);
        world.run(seconds);
        plane->getComponent<platform::Rigidbody>()->setVelocity(glm::vec3(0.0f));
    }
    void flyThroughCoordinates(const Ref<SceneObject>& plane) {
        const glm::vec3 at = coordinates->transform().position();
        fly(plane, at - glm::vec3(60, 0, 0), {1, 0, 0}, 2.5f);
    }
    bool carries(const Ref<SceneObject>& plane) {
        return pilot(plane).hasCoordinatesEnemyBase &&
               coordinates->transform().parent() == &plane->transform();
    }

    testing_support::TestWorld world;
    Ref<Scene1Manager> director;
    Ref<SceneObject> coordinates;
};

TEST_F(MissionTen, TheFirstFlyingPlaneTakesTheCoordinatesAndCarriesThemAbove) {
    Scene1Manager& m = *director;
    pilot(m.playerPlane2).planeIsCrashed = true;
    flyThroughCoordinates(m.playerPlane2);
    EXPECT_FALSE(pilot(m.playerPlane2).hasCoordinatesEnemyBase) << "a crashed plane cannot take them";
    EXPECT_EQ(coordinates->transform().parent(), nullptr);

    flyThroughCoordinates(m.playerPlane1);
    ASSERT_TRUE(carries(m.playerPlane1));
    EXPECT_EQ(pilot(m.playerPlane1).CoordinatesEnemyBase, coordinates) << "the plane knows what it drops";
    EXPECT_FALSE(coordinates->getComponent<platform::SphereCollider>()->enabled());
    const glm::vec3 plane = m.playerPlane1->transform().position();
    const glm::vec3 carried = coordinates->transform().position();
    EXPECT_FLOAT_EQ(carried.y, 60.0f);
    EXPECT_NEAR(carried.x, plane.x, 0.01f);
    EXPECT_NEAR(carried.z, plane.z, 0.01f);

    // They ride along with the plane.
    fly(m.playerPlane1, plane, {0, 0, 1}, 1.0f);
    EXPECT_NEAR(coordinates->transform().position().z, m.playerPlane1->transform().position().z, 0.01f);

    // A second plane passing just beside the first, well within the pick-up's reach, takes nothing.
    pilot(m.playerPlane2).planeIsCrashed = false;
    fly(m.playerPlane2, coordinates->transform().position() + glm::vec3(-60, 0, 5), {1, 0, 0}, 2.5f);
    EXPECT_FALSE(pilot(m.playerPlane2).hasCoordinatesEnemyBase);
    EXPECT_TRUE(carries(m.playerPlane1));
}

TEST_F(MissionTen, DroppedCoordinatesCanBeTakenAgainByTheOtherPlane) {
    Scene1Manager& m = *director;
    flyThroughCoordinates(m.playerPlane1);
    ASSERT_TRUE(carries(m.playerPlane1));
    platform::Collision hit;
    hit.gameObject = world.scene().createObject("RocketBlue1(Clone)");
    pilot(m.playerPlane1).onCollisionEnter(hit);
    EXPECT_FALSE(pilot(m.playerPlane1).hasCoordinatesEnemyBase);
    EXPECT_EQ(coordinates->transform().parent(), nullptr);

    m.playerPlane1->transform().setPosition({0, m.playerPlanesAirHeight, 400}); // out of the way
    flyThroughCoordinates(m.playerPlane2);
    EXPECT_TRUE(carries(m.playerPlane2));
}

TEST_F(MissionTen, TheRunwayStartsTheLaunchOnceAndOnlyForTheCarrier) {
    Scene1Manager& m = *director;
    const Ref<SceneObject> runway = world.scene().find("PlayerRunwayDeliveryZone");
    ASSERT_TRUE(runway);
    const glm::vec3 zone = runway->transform().position();
    const auto overTheRunway = [&](const Ref<SceneObject>& plane) {
        fly(plane, zone + glm::vec3(80, 0, 0), {-1, 0, 0}, 2.5f);
    };

    overTheRunway(m.playerPlane2);
    EXPECT_EQ(m.gameStatus, GameStatus::INTRO_MISSION10_Continue) << "no coordinates, no launch";

    flyThroughCoordinates(m.playerPlane1);
    ASSERT_TRUE(carries(m.playerPlane1));
    platform::LogCapture log;
    overTheRunway(m.playerPlane1);
    EXPECT_TRUE(log.contains("Игрок принес координаты вражеской базы"));
    EXPECT_NE(m.gameStatus, GameStatus::INTRO_MISSION10_Continue);
    EXPECT_GE(static_cast<int>(m.gameStatus),
              static_cast<int>(GameStatus::MISSION10_BIG_ROCKET_Launch_Begin));

    // Out and in again during the launch: it does not start over.
    m.gameStatus = GameStatus::MISSION10_BIG_ROCKET_Launch_Continue;
    fly(m.playerPlane1, zone + glm::vec3(-60, 0, 0), {1, 0, 0}, 2.0f);
    overTheRunway(m.playerPlane1);
    EXPECT_EQ(m.gameStatus, GameStatus::MISSION10_BIG_ROCKET_Launch_Continue);
    EXPECT_EQ(log.count("Игрок принес координаты вражеской базы"), 1u);
}

} // namespace
