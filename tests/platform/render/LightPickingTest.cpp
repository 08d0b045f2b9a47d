// Which point lights light one draw: only those that reach it, the strongest first, no more than the
// draw takes, and along a lit street every lamp lights the ground under it wherever the camera is.

#include "platform/render/LightPicking.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::pickLights;
using platform::PointLightSample;

PointLightSample lamp(glm::vec3 at, float intensity = 2.0f, float range = 35.0f) {
    return {at, glm::vec3(1.0f, 0.85f, 0.6f) * intensity, range};
}

TEST(LightPicking, TakesOnlyLightsThatReachTheThingStrongestFirst) {
    const std::vector<PointLightSample> lights{
        lamp({0, 8, 0}),                 // 0: right above
        lamp({60, 8, 0}),                // 1: 60 m off, range 35: reaches a point only within ~25 m of it
        lamp({20, 8, 0}),                // 2: nearer than 1, weaker than 0
        lamp({0, 8, 10}, 6.0f),          // 3: a bright flash, a little off
        lamp({0, 8, 0}, 2.0f, 0.0f),     // 4: no range: lights nothing
        {{5, 8, 0}, glm::vec3(0), 30.0f} // 5: black: lights nothing
    };
    std::array<int, 8> picked{};
    // A point on the ground under light 0.
    int n = pickLights(lights, {0, 0, 0}, 0.0f, picked);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(picked[0], 3);
    EXPECT_EQ(picked[1], 0);
    EXPECT_EQ(picked[2], 2);
    // A large thing (a terrain patch) whose edge the far light reaches, though its centre is out of range.
    n = pickLights(lights, {0, 0, 0}, 40.0f, picked);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::count(picked.begin(), picked.begin() + n, 1), 1);
    // Fewer slots than lights: the strongest fill them.
    std::array<int, 2> two{};
    ASSERT_EQ(pickLights(lights, {0, 0, 0}, 0.0f, two), 2);
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(pickLights(lights, {0, 0, 0}, 0.0f, std::span<int>()), 0);
    // Equal lights keep their order.
    const std::vector<PointLightSample> twins{lamp({-5, 8, 0}), lamp({5, 8, 0})};
    ASSERT_EQ(pickLights(twins, {0, 0, 0}, 0.0f, picked), 2);
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(picked[1], 1);
}

// Twenty lamps 70 m apart along a road, more than any draw takes: the stretch of road under each lamp
// is lit by that lamp, as it is in the night mission.
TEST(LightPicking, EveryLampOfALongStreetLightsTheRoadUnderIt) {
    std::vector<PointLightSample> street;
    for (int i = 0; i < 20; ++i)
        street.push_back(lamp({70.0f * static_cast<float>(i), 8, -185}));
    std::array<int, 8> picked{};
    for (int i = 0; i < 20; ++i) {
        const int n = pickLights(street, {70.0f * static_cast<float>(i), 0, -185}, 5.0f, picked);
        ASSERT_GE(n, 1) << "lamp " << i;
        EXPECT_EQ(picked[0], i) << "the road under lamp " << i << " is lit by it first";
    }
}

} // namespace
