// The trail collider pool: a trail takes a box when it is made and gives it back when it goes.

#include "turns/TrailCollisions.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

using platform::SceneObject;
using turns::TrailCollisions;

// Walks one box through its whole round with two trails in turn: the first finds the pool empty
// and gets a new box, its destruction puts that box back, and the second must receive the very
// same one.
TEST(TrailCollisionsTest, BoxesAreTakenFromThePoolAndGivenBack) {
    turns::registerTurnTypes();
    testing_support::TestWorld w;
    // The pool is reached through a static call rather than through this world, so it is emptied
    // first to force the path that makes a new box.
    TrailCollisions::unusedColliders().clear();
    SceneObject& first = w.scene().createObject("trail1");
    first.addComponent<platform::TrailEffect>();
    auto& a = first.addComponent<TrailCollisions>();
    ASSERT_TRUE(a.myCollider) << "an empty pool makes a new box";
    EXPECT_EQ(a.myCollider->object().name(), "TrailCollider");
    EXPECT_EQ(a.myTrail.get(), first.getComponent<platform::TrailEffect>());
    // Copied out because the trail and its component are destroyed next, while the box is still
    // inspected afterwards.
    const platform::Ref<platform::BoxCollider> box = a.myCollider;

    w.scene().destroy(first);
    w.run(0.05);
    ASSERT_EQ(TrailCollisions::unusedColliders().size(), 1u);
    EXPECT_FALSE(box->enabled()) << "a box in the pool is switched off";

    SceneObject& second = w.scene().createObject("trail2");
    auto& b = second.addComponent<TrailCollisions>();
    EXPECT_EQ(b.myCollider, box) << "the box is used again";
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(TrailCollisions::unusedColliders().empty());
}
