// Trail effects: points follow the object at the spacing asked for and go once older than the
// trail's time; a time of 0 clears the trail, as the game does before each flight.

#include "platform/effects/TrailEffect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

std::vector<float> xs(const TrailEffect& trail) {
    std::vector<float> out;
    for (const TrailPoint& p : trail.points())
        out.push_back(p.position.x);
    return out;
}

TEST(TrailEffectTest, PointsFollowTheObjectAndOldOnesGo) {
    TestWorld w;
    SceneObject& plane = w.scene().createObject("PlayerPlane1");
    auto& trail = plane.addComponent<TrailEffect>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;

    trail.record({0, 0, 0}, 0.0);
    trail.record({0.05f, 0, 0}, 0.1); // too close to the last point
    trail.record({1, 0, 0}, 0.2);
    EXPECT_EQ(xs(trail), (std::vector<float>{0, 1}));
    trail.record({2, 0, 0}, 0.6); // the point of 0.0 is older than 0.5 s now
    EXPECT_EQ(xs(trail), (std::vector<float>{1, 2}));

    trail.emitting = false; // no new points; the old ones still fade
    trail.record({3, 0, 0}, 0.75);
    EXPECT_EQ(xs(trail), (std::vector<float>{2}));
    trail.emitting = true;

    trail.time = 0.0f; // the old trail vanishes
    trail.record({4, 0, 0}, 0.8);
    EXPECT_EQ(xs(trail), (std::vector<float>{4}));
}

TEST(TrailEffectTest, TheEngineRecordsEachFrameAfterTheMovement) {
    TestWorld w;
    SceneObject& plane = w.scene().createObject("EnemyPlane1");
    auto& trail = plane.addComponent<TrailEffect>();
    trail.time = 3600;
    for (int i = 1; i <= 10; ++i) {
        plane.transform().setPosition({0, 0, static_cast<float>(i)});
        w.run(1.0 / 60);
    }
    ASSERT_EQ(trail.points().size(), 10u);
    EXPECT_EQ(trail.points().back().position.z, 10.0f);
    EXPECT_NEAR(trail.points().back().time, w.engine->time().time, 1e-9);

    plane.setActive(false); // switched on again elsewhere, it must not draw a line from here
    EXPECT_TRUE(trail.points().empty());
}

} // namespace
