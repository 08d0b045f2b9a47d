// The rules the autoplayer's dogfight reckons with: when a flight enters a trail box, what an enemy
// may do next, whether a rocket reaches its target, and when a plane bombs a passing tank or shoots
// the barrel on the crag.

#include "autoplay/Dogfight.h"
#include "autoplay/Mission5Player.h"
#include "autoplay/Mission6Player.h"
#include "autoplay/Pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

using autoplay::EnemyFlight;
using autoplay::PlaneSeen;
using autoplay::TrailBox;

// A box 20 m long along +z around the origin, at flight height 50.
TrailBox northBox() {
    TrailBox b;
    b.halfLength = 10.0f;
    b.y = 50.0f;
    return b;
}

TEST(DogfightTest, FlightEntersTrailBoxOnlyFromOutsideAndAtItsHeight) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        std::optional<float> enters;
    };
    const Case cases[] = {
        {"across the middle", {-10, 50, 0}, {10, 50, 0}, 0.425f},
        {"in along it from behind", {0, 50, -30}, {0, 50, 0}, 20.0f / 30.0f},
        {"beside it", {-5, 50, -20}, {-5, 50, 20}, std::nullopt},
        {"stops short", {-20, 50, 0}, {-5, 50, 0}, std::nullopt},
        {"starts inside", {0, 50, 0}, {10, 50, 0}, std::nullopt},
        {"above it", {-10, 70, 0}, {10, 70, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = autoplay::entersAt(c.from, c.to, northBox(), 0.0f);
        ASSERT_EQ(at.has_value(), c.enters.has_value()) << c.what;
        if (at) {
            EXPECT_NEAR(*at, *c.enters, 1e-4f) << c.what;
        }
    }
    // The body's half span widens the box it touches.
    EXPECT_TRUE(autoplay::entersAt({-2.5f, 50, -20}, {-2.5f, 50, 20}, northBox(), 1.5f));
}

TEST(DogfightTest, TrailOfFlightCoversThePathFlown) {
    const TrailBox b = autoplay::trailOfFlight({0, 50, 0}, {30, 50, 40});
    EXPECT_NEAR(b.halfLength, 25.0f, 1e-4f);
    EXPECT_NEAR(b.centre.x, 15.0f, 1e-4f);
    EXPECT_NEAR(b.centre.y, 20.0f, 1e-4f);
    EXPECT_NEAR(b.axis.x, 0.6f, 1e-4f);
    EXPECT_TRUE(autoplay::entersAt({30, 50, 0}, {0, 50, 40}, b, 0.0f)); // the other diagonal
}

TEST(DogfightTest, EnemyAttacksAheadTurnsFromBehindAndComesBackFromAfar) {
    // An enemy at the origin heading north (0 degrees).
    const glm::vec3 at(0, 50, 0);
    auto flights = [&](glm::vec3 player, std::optional<glm::vec3> aim = {}) {
        return autoplay::enemyFlights(at, 0.0f, {PlaneSeen{player, aim.value_or(player)}});
    };
    auto odds = [](const std::vector<EnemyFlight>& f) {
        return std::accumulate(f.begin(), f.end(), 0.0f,
                               [](float s, const EnemyFlight& e) { return s + e.odds; });
    };

    // Near and ahead on the right: full flights within 30 degrees of the aim, at its trail's middle.
    const auto attack = flights({40, 50, 40}, glm::vec3(0, 50, 60));
    ASSERT_FALSE(attack.empty());
    for (const EnemyFlight& f : attack) {
        EXPECT_LE(std::abs(f.heading), 30.01f); // aimed at the trail's middle, straight ahead
        EXPECT_FLOAT_EQ(f.length, 99.0f);
    }
    EXPECT_NEAR(odds(attack), 1.0f, 1e-4f);

    // Near and behind on the left: a swing to the left that barely moves, or a run to the right.
    const auto behind = flights({-20, 50, -50});
    ASSERT_FALSE(behind.empty());
    EXPECT_FLOAT_EQ(behind.front().heading, -90.0f);
    EXPECT_LT(behind.front().length, 10.0f);
    for (auto f = behind.begin() + 1; f != behind.end(); ++f)
        EXPECT_TRUE(f->heading >= 0.0f && f->heading < 90.0f && f->length == 99.0f);
    EXPECT_NEAR(odds(behind), 1.0f, 1e-4f);

    // Far behind (beyond 150 m): straight back towards the player, the turn held to 90 degrees.
    const auto back = flights({0, 50, -200});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FLOAT_EQ(std::abs(back.front().heading), 90.0f);

    // Between 100 and 150 m: a patrol, any way within 90 degrees.
    const auto patrol = flights({0, 50, 120});
    EXPECT_GT(patrol.size(), 5u);
    EXPECT_NEAR(odds(patrol), 1.0f, 1e-4f);
    for (const EnemyFlight& f : patrol)
        EXPECT_LE(std::abs(f.heading), 90.0f);
}

TEST(DogfightTest, EnemyFliesHarderInTheLastMissions) {
    const glm::vec3 at(0, 50, 0);
    const std::vector<PlaneSeen> behind{{{-20, 50, -50}, {-20, 50, -50}}};
    const std::vector<PlaneSeen> ahead{{{0, 50, 60}, {0, 50, 60}}};
    struct Case {
        int mission;
        float lastThrust;
        const std::vector<PlaneSeen>& planes;
        std::size_t flights;
        float length; // of the first flight
    };
    const Case cases[] = {
        {8, 50.0f, behind, 5, 5.0f},   // swing or run
        {9, 50.0f, behind, 1, 99.0f},  // always the full swing
        {10, 50.0f, ahead, 7, 198.0f}, // twice as far
        {9, 6.9f, ahead, 7, 0.99f},    // a slow player freezes it
        {9, 7.0f, ahead, 7, 99.0f},
    };
    for (const Case& c : cases) {
        const auto f =
            autoplay::enemyFlights(at, 0.0f, c.planes, autoplay::EnemyRules::of(c.mission, c.lastThrust));
        ASSERT_EQ(f.size(), c.flights) << "mission " << c.mission;
        EXPECT_NEAR(f.front().length, c.length, 1e-3f) << "mission " << c.mission;
        if (c.flights == 1) {
            EXPECT_FLOAT_EQ(f.front().heading, -90.0f); // towards the plane, on the left
        }
    }
}

TEST(DogfightTest, RocketReachesTargetsItCanTurnOnto) {
    struct Case {
        const char* what;
        glm::vec3 target;
        bool hits;
    };
    // Launched at the origin heading north: it coasts some 52 m before it homes.
    const Case cases[] = {
        {"far ahead", {0, 50, 150}, true},
        {"ahead to the side", {60, 50, 120}, true},
        {"behind", {0, 50, -60}, true},
        {"right beside the end of its coast", {8, 50, 52}, false},
        {"off to the side of its coast", {30, 50, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::rocketHits({0, 50, 0}, 0.0f, c.target), c.hits) << c.what;
}

TEST(DogfightTest, KeepOutCountsEndsAndCrossings) {
    autoplay::KeepOut k;
    k.min = {-10, -10};
    k.max = {10, 10};
    EXPECT_TRUE(k.contains({0, 50, 0}));
    EXPECT_FALSE(k.contains({0, 50, 20}));
    EXPECT_TRUE(k.crossedBy({-30, 50, 0}, {30, 50, 0}));
    EXPECT_FALSE(k.crossedBy({-30, 50, 20}, {30, 50, 20}));
}

TEST(DogfightTest, PlaneBombsATankAsItDrivesUnder) {
    using B = autoplay::Mission6Player::Bombing;
    // A tank at the origin driving west at 0.67 m/s: it covers about 2.4 m while a bomb falls.
    const glm::vec3 tank(0, 0, 0), west(-0.67f, 0, 0), still(0.0f);
    struct Case {
        const char* what;
        glm::vec3 plane, velocity;
        B expected;
    };
    const Case cases[] = {
        {"where it will be when the bomb lands", {-2.4f, 50, 0}, west, B::Drop},
        {"further down the road", {-10, 50, 0}, west, B::Wait},
        {"behind it", {3, 50, 0}, west, B::Move},
        {"off the road", {-2.4f, 50, 3}, west, B::Move},
        {"over a tank at rest", {0.5f, 50, 0}, still, B::Drop},
        {"beside a tank at rest", {3, 50, 0}, still, B::Move},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::Mission6Player::bombing(c.plane, tank, c.velocity), c.expected) << c.what;
    // The wait point lies down the road, further for a longer flight to it.
    const glm::vec3 near = autoplay::Mission6Player::ambush(tank, west, 10.0f);
    const glm::vec3 far = autoplay::Mission6Player::ambush(tank, west, 90.0f);
    EXPECT_LT(near.x, -5.0f);
    EXPECT_LT(far.x, near.x);
    EXPECT_FLOAT_EQ(near.z, 0.0f);
}

TEST(DogfightTest, PlaneShootsTheBarrelFromInRangeFacingIt) {
    using autoplay::Mission5Player;
    const glm::vec3 barrel(0, 50, 0);
    struct Case {
        const char* what;
        glm::vec3 plane;
        float heading;
        bool shoot;
        float rotate; // steering value, about the turn in degrees
    };
    const Case cases[] = {
        {"in range, facing it", {0, 50, -24}, 0.0f, true, 0.0f},
        {"in range, side on", {0, 50, -24}, 90.0f, true, -90.0f},
        {"too far", {0, 50, -60}, 0.0f, false, 0.0f},
        {"in range, behind the plane", {-5, 50, 24}, 0.0f, false, 120.0f},
    };
    for (const Case& c : cases) {
        const Mission5Player::Shot s = Mission5Player::shotAt(c.plane, c.heading, barrel);
        EXPECT_EQ(s.shoot, c.shoot) << c.what;
        EXPECT_NEAR(s.rotate, c.rotate, 1.0f) << c.what;
    }
    // Too far: it flies the line and stops in range.
    const Mission5Player::Shot s = Mission5Player::shotAt({0, 50, -60}, 0.0f, barrel);
    EXPECT_NEAR(autoplay::Pilot::reachFor(s.thrust), 60.0f - Mission5Player::kShotRange, 0.5f);
}

} // namespace
