#include "autoplay/Mission10Player.h"
#include "autoplay/Pilot.h"

#include <gtest/gtest.h>

#include <cmath>

using autoplay::Pilot;
using autoplay::Steer;
using autoplay::steerTowards;

namespace {

// A plane at the origin facing +z (heading 0).
const glm::vec3 kFrom(0, 50, 0);

bool anyWay(const glm::vec3&, const glm::vec3&) {
    return true;
}

// Where a flight ends, on the ground plane.
glm::vec3 endOf(const Steer& s) {
    const float h = glm::radians(Pilot::turnFor(s.rotate));
    return kFrom + glm::vec3(std::sin(h), 0.0f, std::cos(h)) * Pilot::reachFor(s.thrust);
}

TEST(Mission10PlayerTest, SteersTowardsAPointInOneMoveWhereTheWayIsOpen) {
    struct Case {
        const char* what;
        glm::vec3 to;
        float beyond;
        float rotate, thrust; // expected
    };
    const Case cases[] = {
        {"far ahead: a full move", {0, 50, 400}, 0.0f, 0.0f, Pilot::kThrustMax},
        {"near ahead: just past it", {0, 50, 30}, 10.0f, 0.0f, Pilot::thrustFor(40.0f)},
        {"half left",
         {-50, 50, 50},
         0.0f,
         Pilot::rotateFor(-45.0f),
         Pilot::thrustFor(std::hypot(50.0f, 50.0f))},
        {"round behind: a turn on the spot", {10, 50, -300}, 0.0f, Pilot::kRotateMax, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Steer s = steerTowards(kFrom, 0.0f, c.to, c.beyond, anyWay);
        EXPECT_FLOAT_EQ(s.rotate, c.rotate);
        EXPECT_FLOAT_EQ(s.thrust, c.thrust);
    }
}

// A hill straight ahead: the plane goes round it on the side that brings it nearest, still moving.
TEST(Mission10PlayerTest, GoesRoundWhatBlocksTheStraightWay) {
    const glm::vec3 to(0, 50, 400);
    const auto pastTheHill = [](const glm::vec3&, const glm::vec3& end) { return std::abs(end.x) > 15.0f; };
    const Steer s = steerTowards(kFrom, 0.0f, to, 0.0f, pastTheHill);
    EXPECT_NE(s.rotate, 0.0f);
    EXPECT_GT(s.thrust, 0.0f);
    EXPECT_TRUE(pastTheHill(kFrom, endOf(s)));
    EXPECT_LT(glm::distance(endOf(s), to), 400.0f - 50.0f);

    // Walled in: it turns towards the point and waits for a better turn.
    const Steer walled = steerTowards(kFrom, 0.0f, {-100, 50, 100}, 0.0f,
                                      [](const glm::vec3&, const glm::vec3&) { return false; });
    EXPECT_FLOAT_EQ(walled.thrust, 0.0f);
    EXPECT_FLOAT_EQ(walled.rotate, Pilot::rotateFor(-45.0f));

    // Every open way costs more than it gains (a jet will fly through the trail it leaves): the
    // same, and a way that costs less than it gains is taken.
    const auto risky = [](const glm::vec3&, const glm::vec3& end) { return 2.0f * glm::length(end - kFrom); };
    EXPECT_FLOAT_EQ(steerTowards(kFrom, 0.0f, to, 0.0f, anyWay, risky).thrust, 0.0f);
    const auto mild = [](const glm::vec3&, const glm::vec3& end) { return 0.5f * glm::length(end - kFrom); };
    EXPECT_FLOAT_EQ(steerTowards(kFrom, 0.0f, to, 0.0f, anyWay, mild).thrust, Pilot::kThrustMax);
}

} // namespace
