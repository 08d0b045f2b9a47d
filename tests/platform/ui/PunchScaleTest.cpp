// The punch tween: up, a few fading swings, and back to exactly where it started, in game time.

#include "platform/ui/PunchScale.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

TEST(PunchScaleTest, PunchesAndReturnsToTheOriginalScale) {
    TestWorld w;
    SceneObject& o = w.scene().createObject("button");
    o.transform().setLocalScale({2, 2, 2});
    Ref<PunchScale> p = punchScale(o, {0.5f, 0.5f, 0.5f}, 0.5f, 4, 0.0f);
    float highest = 0, lowest = 10;
    for (int i = 0; i < 30; ++i) { // the half second of the punch
        w.engine->frame(1.0 / 60.0);
        highest = std::max(highest, o.transform().localScale().x);
        lowest = std::min(lowest, o.transform().localScale().x);
    }
    EXPECT_GT(highest, 2.4f);
    EXPECT_LE(highest, 2.5f);
    EXPECT_GE(lowest, 2.0f) << "elasticity 0 never swings below the start";
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 2, 2));

    // Punched again at its peak: it starts over from the original scale, not from the swollen one.
    punchScale(o, {0.5f, 0.5f, 0.5f}, 0.5f, 4, 1.0f);
    w.run(0.05);
    EXPECT_GT(o.transform().localScale().x, 2.4f);
    punchScale(o, {0.5f, 0.5f, 0.5f}, 0.5f, 4, 1.0f);
    w.run(0.2);
    w.engine->time().timeScale = 0;
    const glm::vec3 held = o.transform().localScale();
    w.run(1.0);
    EXPECT_EQ(o.transform().localScale(), held) << "paused game time holds it";
    w.engine->time().timeScale = 1;
    w.run(0.35);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 2, 2));
}

TEST(PunchScaleTest, HidingTheObjectEndsThePunchAtTheOriginalScale) {
    TestWorld w;
    SceneObject& o = w.scene().createObject("button");
    Ref<PunchScale> p = punchScale(o, {1, 1, 1}, 1.0f);
    p->unscaledTime = true;
    w.engine->time().timeScale = 0;
    w.run(0.1);
    EXPECT_NE(o.transform().localScale(), glm::vec3(1)) << "real time runs in a paused menu";
    o.setActive(false);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1));
    EXPECT_FALSE(p->isPlaying());
}

} // namespace
