// The barrel search's own rules: which ground it looks at next, how far one drag moves the view, and
// what the eyes count as seen on the real battle scene.

#include "autoplay/Mission2Player.h"
#include "autoplay/Eyes.h"
#include "battle/Scene1Manager.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/camera/CameraSystem.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using autoplay::dragTowards;
using autoplay::GroundArea;
using autoplay::SweepGrid;

namespace {

// A 3 x 2 field of 10 m cells: centres at x 5, 15, 25 and z 5, 15.
TEST(SweepGridTest, LooksAtTheNearestUnseenGroundUntilAllIsSeen) {
    SweepGrid grid(GroundArea{0, 30, 0, 20}, 10);
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(grid.centre(*grid.next({24, 0, 14})), glm::vec3(25, 0, 15));
    EXPECT_EQ(grid.centre(*grid.next({-100, 0, 0})), glm::vec3(5, 0, 5)) << "from outside, the nearest edge";

    grid.look([](const glm::vec3& p) { return p.x > 10; }); // the view showed the eastern two columns
    EXPECT_EQ(grid.centre(*grid.next({24, 0, 14})), glm::vec3(5, 0, 15));
    std::size_t left = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        left += grid.seen(i) ? 0 : 1;
    EXPECT_EQ(left, 2u);

    grid.giveUp(*grid.next({0, 0, 20})); // out of the view's reach: counts as looked at
    EXPECT_EQ(grid.centre(*grid.next({0, 0, 20})), glm::vec3(5, 0, 5));
    grid.look([](const glm::vec3&) { return true; });
    EXPECT_FALSE(grid.next({0, 0, 0}));
}

TEST(SweepGridTest, DragBringsThePointTowardsTheMiddleWithoutReachingTheCorners) {
    const glm::vec2 screen(1280, 720);
    struct Case {
        glm::vec2 at, drag;
        const char* what;
    };
    const Case cases[] = {
        {{640, 360}, {0, 0}, "already in the middle"},
        {{740, 300}, {-100, 60}, "near: the whole way"},
        {{1280 + 3000, 360}, {-294.4f, 0}, "far right: as far as the width allows"},
        {{640, -5000}, {0, 201.6f}, "far below: as far as the height allows"},
        {{640 + 1000, 360 + 1000}, {-201.6f, -201.6f}, "a diagonal keeps its direction"},
    };
    for (const Case& c : cases) {
        const glm::vec2 d = dragTowards(c.at, screen);
        EXPECT_NEAR(d.x, c.drag.x, 0.1f) << c.what;
        EXPECT_NEAR(d.y, c.drag.y, 0.1f) << c.what;
        // From mid-screen the finger stays within the middle, clear of the corner panels.
        const glm::vec2 end = screen * 0.5f + d;
        EXPECT_TRUE(end.x >= 340 && end.x <= 940 && end.y >= 150 && end.y <= 570) << c.what;
    }
}

// The free camera over mission 2's search, moved by hand: a barrel below it is seen while it shows
// big enough; far away, or asked to show bigger than it does, it is not.
TEST(EyesSeenTest, ABarrelIsSeenOnlyOnScreenAndBigEnough) {
    testing_support::TestWorld world;
    world.store().setInt(progression::kCurrentMission, 2);
    world.store().setString(progression::kPlayerRank, "Sergeant");
    platform::Ref<battle::Scene1Manager> m = testing_support::startLevel1(world);
    ASSERT_TRUE(m);
    m->gameStatus = battle::GameStatus::INTRO_MISSION2_End;
    world.run(0.5);
    ASSERT_EQ(m->gameStatus, battle::GameStatus::MISSION2_SEARCHING_BARRELS_Continue);
    ASSERT_FALSE(m->M2barrels.empty());
    const platform::Ref<platform::SceneObject> barrel = m->M2barrels.front();
    const glm::vec3 at = barrel->transform().position();
    const autoplay::Eyes eyes(*world.engine);
    auto seenFrom = [&](const glm::vec3& camera, float minPixels) {
        m->vCam_Free->transform().setPosition(camera);
        world.run(0.05);
        for (const autoplay::ObjectRef& o : eyes.seen("M2barrel", minPixels))
            if (o == barrel)
                return true;
        return false;
    };
    // The free camera looks north-east and down: behind and above a barrel, it shows in the middle.
    const glm::vec3 back(-30, 60, -50);
    EXPECT_TRUE(seenFrom(at + back, 4.0f));
    EXPECT_FALSE(seenFrom(at + back, 60.0f)) << "it does not show 60 pixels big from there";
    EXPECT_FALSE(seenFrom(at + back + glm::vec3(0, 0, 400), 4.0f)) << "the barrel is behind the view";
    EXPECT_FALSE(seenFrom(at + back * 6.0f, 4.0f)) << "too far away to make out";
}

} // namespace
