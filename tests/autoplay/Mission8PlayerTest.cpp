// Where mission 8's plane stops to shoot a barrel on the gantry, and when a bomb meets a truck parked
// at an angle.

#include "autoplay/Mission8Player.h"
#include "autoplay/Pilot.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

TEST(Mission8PlayerTest, StopsShortOfTheBarrelAtItsOwnHeight) {
    struct Case {
        glm::vec3 plane, target;
        glm::vec3 stop;
        const char* what;
    };
    const Case cases[] = {
        {{0, 50, 0}, {0, 49, 100}, {0, 50, 75}, "straight ahead: 25 m short"},
        {{10, 50, 10}, {40, 49, 50}, {25, 50, 30}, "on the line it comes in on"},
        {{0, 50, 0}, {0, 49, 20}, {0, 50, 0}, "already closer: stays"},
        {{5, 50, 5}, {5, 10, 5}, {5, 50, 5}, "right above: stays"},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = autoplay::firingPoint(c.plane, c.target, 25.0f);
        EXPECT_NEAR(p.x, c.stop.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.stop.y, 1e-3f) << c.what;
        EXPECT_NEAR(p.z, c.stop.z, 1e-3f) << c.what;
    }
}

// A truck's box (2.5 m wide, 7 m long) turned 45 degrees: the corners of the square around it are
// open ground, and a bomb there misses.
TEST(Mission8PlayerTest, ABombMeetsATurnedTruckOnlyOnItsOwnBox) {
    testing_support::TestWorld world;
    platform::SceneObject& truck = world.scene().createObject("truck");
    auto& box = truck.addComponent<platform::BoxCollider>();
    box.setCenter({0, 1.5f, 0});
    box.setSize({2.5f, 3, 7});
    truck.transform().setPositionAndRotation({100, 0, 200},
                                             glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    struct Case {
        glm::vec3 point;
        bool hit;
        const char* what;
    };
    const float along = 3.2f / std::sqrt(2.0f), across = 1.1f / std::sqrt(2.0f);
    const Case cases[] = {
        {{100, 3, 200}, true, "the middle of its roof"},
        {{100 + along, 3, 200 + along}, true, "near its front, along its length"},
        {{100 + across, 3, 200 - across}, true, "near its side"},
        {{102.3f, 3, 197.7f}, false, "a corner of the square around it"},
        {{100, 3, 200 + 3.2f}, false, "3.2 m north of its middle: off its side"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::Pilot::hits(truck, c.point), c.hit) << c.what;
}

} // namespace
