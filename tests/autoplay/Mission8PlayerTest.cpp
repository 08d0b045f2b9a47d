// Where mission 8's plane stops to shoot a barrel on the gantry.

#include "autoplay/Mission8Player.h"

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

} // namespace
