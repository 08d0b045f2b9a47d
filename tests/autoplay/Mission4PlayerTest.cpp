/*
 * Checks two calculations from tables of cases, without a battle scene: how long a point at
 * constant velocity takes to enter an axis-aligned box, and which airfield action suits a given
 * view of the fight. The first gives seconds, or infinity for a miss, and the second's views hold
 * their drones as times of that kind, so infinity has to be handled by both.
 */
#include "autoplay/Mission4Player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace autoplay {
namespace {

TEST(Mission4Player, SecondsToEnterTheAirfield) {
    const glm::vec3 lo(-10, 0, -10), hi(10, 20, 10);
    struct Case {
        const char* what;
        glm::vec3 position, velocity;
        float seconds; // infinity: never
    };
    const float never = std::numeric_limits<float>::infinity();
    // The near face in x is at -10, so starting from -110 at 20 m/s takes 100 / 20 = 5 s. The dive
    // falls from 60 to the top at 20 at 8 m/s, also 5 s. The diagonal reaches x -10 and z -10
    // together after 20 / 10 = 2 s. Passing beside it, z stays at 30, outside -10 to 10, so
    // crossing the box's x range is not enough.
    const Case cases[] = {
        {"inside already", {0, 5, 0}, {3, 0, 0}, 0.0f},
        {"straight at it", {-110, 10, 0}, {20, 0, 0}, 5.0f},
        {"diving at it from above", {0, 60, 0}, {0, -8, 0}, 5.0f},
        {"flying away", {-110, 10, 0}, {-20, 0, 0}, never},
        {"passing beside it", {-110, 10, 30}, {20, 0, 0}, never},
        {"over it, too high", {-110, 50, 0}, {20, 0, 0}, never},
        {"hovering outside", {-30, 10, 0}, {0, 0, 0}, never},
        {"diagonal, entering through a corner's face", {-30, 10, -30}, {10, 0, 10}, 2.0f},
    };
    for (const Case& c : cases) {
        const float t = secondsToEnter(c.position, c.velocity, lo, hi);
        if (std::isinf(c.seconds))
            EXPECT_TRUE(std::isinf(t)) << c.what << ": " << t;
        else
            EXPECT_NEAR(t, c.seconds, 1e-4f) << c.what;
    }
}

TEST(Mission4Player, ChoosesWhatIsMostPressing) {
    using A = AirfieldAction;
    struct Case {
        const char* what;
        AirfieldView view;
        AirfieldAction expected;
    };
    const std::vector<std::string> jeep{"M4Hammer1"};
    // A view holds the drones' arrival times, the jeeps, the lightning charges, the bullets,
    // whether the gun is manned and whether the launcher is ready. Neighbouring rows often differ
    // in one value to pin down a rule: a lone drone at 1.5 s is left to the gun, and a second at
    // 2.5 s calls for the lightning.
    const Case cases[] = {
        {"a quiet sky", {{}, {}, 1, 200, true, true}, {A::Wait, {}}},
        {"drones on the way: the gun", {{12.0f, 20.0f}, {}, 1, 200, true, true}, {A::Gun, {}}},
        {"one drone about to arrive with the gun on it: the gun",
         {{1.5f}, {}, 1, 200, true, true},
         {A::Gun, {}}},
        {"two about to arrive together: the lightning",
         {{1.5f, 2.5f}, {}, 1, 200, true, true},
         {A::Lightning, {}}},
        {"one about to arrive while the missile is up: the lightning",
         {{1.5f}, jeep, 1, 200, false, false},
         {A::Lightning, {}}},
        {"the same with no charge left: back to the gun",
         {{1.5f}, jeep, 0, 200, false, false},
         {A::ToGun, {}}},
        {"three within seconds: the lightning",
         {{3.0f, 5.0f, 7.5f}, {}, 1, 200, true, true},
         {A::Lightning, {}}},
        {"the bonus's bullets running short with two up: the lightning",
         {{10.0f, 20.0f}, {}, 1, 15, true, true},
         {A::Lightning, {}}},
        {"bullets short but one drone: the gun", {{10.0f}, {}, 1, 15, true, true}, {A::Gun, {}}},
        {"a jeep, the launcher ready, drones far: to the missile",
         {{12.0f}, jeep, 1, 200, true, true},
         {A::ToMissile, {}}},
        {"on the missile turret: aim at the jeep",
         {{12.0f}, jeep, 1, 200, false, true},
         {A::Missile, "M4Hammer1"}},
        {"a drone near comes before the jeep", {{4.0f}, jeep, 1, 200, false, true}, {A::ToGun, {}}},
        {"the launcher reloading: the gun on the drones first",
         {{12.0f}, jeep, 1, 200, true, false},
         {A::Gun, {}}},
        {"reloading with no drone up: the sight onto the jeep",
         {{}, jeep, 1, 200, true, false},
         {A::ToMissile, {}}},
        {"a drone that will miss the airfield does not hold the missile back",
         {{std::numeric_limits<float>::infinity()}, jeep, 1, 200, false, true},
         {A::Missile, "M4Hammer1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseAirfieldAction(c.view), c.expected) << c.what;
}

} // namespace
} // namespace autoplay
