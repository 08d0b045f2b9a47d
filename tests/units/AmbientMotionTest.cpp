// The scenery's small movers: propellers, antennas, the sign and the windmill. The frame-driven ones
// turn by the frame's game time about their own axis; the windmill follows the player's plane
// pausing; the player's own propeller stops with its plane.

#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "units/PropellerRotate.h"
#include "units/RotateAntenna.h"
#include "units/RotateCanvas.h"
#include "units/VertliakManager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using platform::Ref;
using platform::SceneObject;

namespace {

constexpr double kFrame = 0.02; // one frame, one physics step

// Degrees from one orientation to the other.
float degreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

template <class T> SceneObject& mover(testing_support::TestWorld& world, const glm::vec3& tilt) {
    SceneObject& o = world.scene().createObject(T::typeName);
    o.transform().setLocalEulerAngles(tilt);
    o.addComponent<T>();
    return o;
}

TEST(AmbientMotion, EachFrameMoverTurnsAboutItsOwnAxisByTheFrameTime) {
    struct Case {
        const char* what;
        SceneObject& (*make)(testing_support::TestWorld&, const glm::vec3&);
        glm::vec3 ownAxis;
        float degreesPerFrame; // at 0.02 s
    };
    const Case cases[] = {
        {"propeller", &mover<units::PropellerRotate>, {0, 1, 0}, 10.0f},
        {"antenna", &mover<units::RotateAntenna>, {0, 0, 1}, 0.8f},
        {"sign", &mover<units::RotateCanvas>, {0, 1, 0}, -0.2f},
    };
    // Tilted, so that a turn about a world axis would show.
    const glm::vec3 tilt{90.0f, 30.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld world;
        SceneObject& o = c.make(world, tilt);
        const glm::quat before = o.transform().localRotation();
        world.engine->frame(kFrame);
        const glm::quat expected = before * glm::angleAxis(glm::radians(c.degreesPerFrame), c.ownAxis);
        EXPECT_NEAR(degreesBetween(o.transform().localRotation(), expected), 0.0f, 0.01f);

        // The game stopped by a time scale of 0: the frame time is 0 and nothing turns.
        world.engine->time().timeScale = 0.0f;
        const glm::quat held = o.transform().localRotation();
        for (int i = 0; i < 10; ++i)
            world.engine->frame(kFrame);
        EXPECT_NEAR(degreesBetween(o.transform().localRotation(), held), 0.0f, 1e-4f);
    }
}

struct AmbientInBattle : ::testing::Test {
    void SetUp() override {
        director = testing_support::startLevel1Duel(world);
        ASSERT_TRUE(director);
        plane1 = world.scene().find("PlayerPlane1");
        plane2 = world.scene().find("PlayerPlane2");
        ASSERT_TRUE(plane1 && plane2);
        director->activePlayerPlane = plane1;
    }
    SceneObject& propellerOf(const Ref<SceneObject>& plane) {
        platform::Transform* t = plane->transform().find("propeller");
        EXPECT_NE(t, nullptr);
        return t->object();
    }
    // How far the object turned in one more frame.
    float turnInOneFrame(SceneObject& o) {
        const glm::quat before = o.transform().localRotation();
        world.engine->frame(kFrame);
        return degreesBetween(before, o.transform().localRotation());
    }

    testing_support::TestWorld world;
    Ref<battle::Scene1Manager> director;
    Ref<SceneObject> plane1, plane2;
};

TEST_F(AmbientInBattle, WindmillStandsSilentWhileThePlayersPlaneIsPaused) {
    SceneObject& mill = world.scene().createObject("testWindmill");
    auto& sound = mill.addComponent<platform::AudioSource>();
    SceneObject& sails = world.scene().createObject("sails", &mill.transform());
    auto& vertliak = mill.addComponent<units::VertliakManager>();
    vertliak.propeller = sails;
    world.engine->frame(kFrame); // start
    ASSERT_TRUE(vertliak.scm);

    director->playerPlaneIsPaused = true;
    world.engine->frame(kFrame);
    EXPECT_TRUE(sound.mute);
    EXPECT_NEAR(turnInOneFrame(sails), 0.0f, 1e-4f);

    director->playerPlaneIsPaused = false;
    const glm::quat before = sails.transform().localRotation();
    world.engine->step(); // the very next physics step brings both back
    EXPECT_FALSE(sound.mute);
    const glm::quat expected = before * glm::angleAxis(glm::radians(0.4f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(degreesBetween(sails.transform().localRotation(), expected), 0.0f, 0.01f);

    director->enemyPlaneIsPaused = true; // the enemy's pause is none of its business
    world.engine->frame(kFrame);
    EXPECT_FALSE(sound.mute);
    EXPECT_NEAR(turnInOneFrame(sails), 0.4f, 0.01f);
}

// The propeller's mesh has its blades across its up axis, so that axis must point along the plane's
// flight: else it would spin like a rotor on the plane's nose.
TEST_F(AmbientInBattle, PlanePropellersSpinAboutTheFlightDirection) {
    for (const char* name : {"PlayerPlane1", "M5enemyPlane2"}) {
        SCOPED_TRACE(name);
        Ref<SceneObject> plane = world.scene().find(name);
        ASSERT_TRUE(plane);
        platform::Transform* t =
            plane->transform().find(plane->tag() == "Player" ? "propeller" : "MainPropeller");
        ASSERT_NE(t, nullptr);
        EXPECT_GT(glm::dot(t->up(), plane->transform().forward()), 0.999f);
        const glm::vec3 before = t->forward();
        world.engine->frame(kFrame);
        EXPECT_GT(glm::dot(t->up(), plane->transform().forward()), 0.999f) << "the axis stays";
        EXPECT_LT(glm::dot(t->forward(), before), 0.999f) << "the blades turn";
    }
}

TEST_F(AmbientInBattle, PlayersPropellerStopsWhileItsPlaneIsPausedAndAfterACrash) {
    SceneObject& paused = propellerOf(plane1);
    SceneObject& other = propellerOf(plane2);
    EXPECT_NEAR(turnInOneFrame(paused), 10.0f, 0.05f);

    director->activePlayerPlane = plane1;
    director->playerPlaneIsPaused = true;
    world.engine->frame(kFrame);
    EXPECT_NEAR(turnInOneFrame(paused), 0.0f, 1e-4f) << "the frozen plane's propeller stands";
    EXPECT_NEAR(turnInOneFrame(other), 10.0f, 0.05f) << "the other plane is not frozen";

    director->playerPlaneIsPaused = false;
    world.engine->frame(kFrame);
    EXPECT_NEAR(turnInOneFrame(paused), 10.0f, 0.05f);

    director->m_focusedObject = plane1;
    director->crashPlayerPlane();
    auto* spin = paused.getComponent<units::PropellerRotate>();
    ASSERT_NE(spin, nullptr);
    world.run(0.5);
    EXPECT_FALSE(spin->enabled()) << "the lost propeller tumbles by its own body, not by the spin";
}

} // namespace
