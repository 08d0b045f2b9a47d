#include "autoplay/Mission9Player.h"
#include "autoplay/Pilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using autoplay::Crossing;
using autoplay::Pilot;
using autoplay::planCrossing;

namespace {

struct CrossingCase {
    const char* what;
    glm::vec3 tail, head; // the trail, the plane at the origin facing +z (heading 0)
    bool crosses;
    int turnSign; // -1 left, 0 ahead, 1 right (when it crosses)
};

// The plane flies over the trail, meeting it early in the flight, and turns the right way.
TEST(Mission9PlayerTest, PlansAFlightAcrossATrailOnlyWhereOneCanBeFlown) {
    const CrossingCase cases[] = {
        {"ahead, across the way", {-30, 50, 40}, {30, 50, 40}, true, 0},
        {"to the right, along the way", {40, 50, -30}, {40, 50, 30}, true, 1},
        {"to the left, ahead", {-40, 50, 10}, {-40, 50, 70}, true, -1},
        {"behind, past the wheel's reach", {-30, 50, -40}, {30, 50, -40}, false, 0},
        {"too far for one move", {-30, 50, 150}, {30, 50, 150}, false, 0},
        {"nearly along the way: it would graze it", {10, 50, 20}, {10, 50, 80}, false, 0},
        {"the plane already stands in it", {-30, 50, 2}, {30, 50, 2}, false, 0},
        {"too short to aim at", {-2, 50, 30}, {2, 50, 30}, false, 0},
    };
    const glm::vec3 from(0, 50, 0);
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Crossing> x = planCrossing(from, 0.0f, c.tail, c.head);
        ASSERT_EQ(x.has_value(), c.crosses);
        if (!x)
            continue;
        EXPECT_EQ(x->rotate > 2.0f ? 1 : x->rotate < -2.0f ? -1 : 0, c.turnSign);
        // The flight's line passes through the crossing point...
        const float heading = glm::radians(Pilot::turnFor(x->rotate));
        const glm::vec3 dir(std::sin(heading), 0.0f, std::cos(heading));
        const glm::vec3 at = from + dir * x->distance;
        EXPECT_NEAR(at.x, x->at.x, 1.0f);
        EXPECT_NEAR(at.z, x->at.z, 1.0f);
        // ...which lies on the trail, away from its ends...
        const glm::vec3 along = c.head - c.tail;
        const float t = glm::dot(x->at - c.tail, along) / glm::dot(along, along);
        EXPECT_GT(t, 0.1f);
        EXPECT_LT(t, 0.9f);
        // ...and is met with most of the move still to come, so the plane flies fast through it.
        EXPECT_LE(x->distance, 0.7f * Pilot::reachFor(x->thrust));
    }
}

// A plane facing west crosses a trail north of it by turning right, not by the plane's own frame
// being taken for the world's.
TEST(Mission9PlayerTest, TurnsFromThePlanesOwnHeading) {
    const std::optional<Crossing> x = planCrossing({0, 50, 0}, -90.0f, {-40, 50, 40}, {40, 50, 40});
    ASSERT_TRUE(x);
    EXPECT_GT(x->rotate, 30.0f);
    EXPECT_LE(x->rotate, Pilot::kRotateMax);
}

} // namespace
