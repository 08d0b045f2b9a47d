// Sleeping bodies: a body at rest falls asleep, every way of moving or changing it wakes it, what
// comes, goes or moves into it wakes it, and a woken body moves exactly as one that never slept.

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/physics/Physics.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace platform;

namespace {

// 150 steps make 3 s, so one step is 0.02 s and the 25 steps used further down are half a second.
// Cases that need a second rest wait this long again.
constexpr int kLongRest = 150; // steps (3 s): longer than a body at rest takes to fall asleep

// One world per case: some changes (the layer matrix) wake every body in it.
struct World {
    // The types are registered before the engine is built. This runs again for each World, also
    // while another World is alive, as in the first test.
    World() {
        registerPlatformTypes();
        engine = std::make_unique<Engine>(Engine::Options{});
    }
    Scene& scene() { return engine->scene(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->step();
    }
    // A 1 m box floating without gravity, under a holder object; at rest from the start.
    Rigidbody& floatingBox(const std::string& name, glm::vec3 position) {
        SceneObject& holder = scene().createObject(name + "Holder");
        holder.transform().setPosition(position);
        SceneObject& o = scene().createObject(name, &holder.transform());
        o.addComponent<BoxCollider>();
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        // With drag, a moving body loses speed in each step. A test that compares a speed exactly
        // over many steps has to set it to 0 first.
        rb.drag = 0.3f;
        rb.angularDrag = 0.3f;
        return rb;
    }
    // Declared before engine, so it is constructed first and destroyed last, and covers the
    // engine's whole life. Members are initialized in this order, so swapping the two would
    // shorten what it spans.
    LogCapture log;
    std::unique_ptr<Engine> engine;
};

// Writes down the trigger enters and exits its object gets.
struct TriggerLog : Component {
    std::vector<std::string> entered; // names of the other collider's object
    std::vector<std::string> left;
    void onTriggerEnter(Collider& other) override { entered.push_back(other.name()); }
    void onTriggerExit(Collider& other) override { left.push_back(other.name()); }
};

} // namespace

// Two equal crates lie in separate worlds and get equal numbers of steps. They differ only in that
// one is kept from sleeping, so any later difference in their flight comes from the sleep.
TEST(SleepingTest, AWokenBodyFliesExactlyAsOneThatNeverSlept) {
    World sleeper, keptAwake;
    Rigidbody& a = sleeper.floatingBox("Crate", glm::vec3(3, 7, -2));
    Rigidbody& b = keptAwake.floatingBox("Crate", glm::vec3(3, 7, -2));
    for (int i = 0; i < kLongRest; ++i) {
        // This comes before each step, so the time at rest never adds up to a sleep although the
        // body is as still as the other one.
        b.wakeUp();
        sleeper.steps(1);
        keptAwake.steps(1);
    }
    ASSERT_TRUE(a.isSleeping());
    ASSERT_FALSE(b.isSleeping());
    // Both bodies get the same impulses between the same two steps. For the sleeping one, these
    // calls are also what wakes it.
    for (Rigidbody* rb : {&a, &b}) {
        rb->addForce(glm::vec3(4, 1, -2), ForceMode::Impulse);
        rb->addTorque(glm::vec3(0, 0.5f, 0.2f), ForceMode::Impulse);
    }
    for (int i = 0; i < 100; ++i) {
        sleeper.steps(1);
        keptAwake.steps(1);
        // Compared after each step, so a failure names the first step at which the paths part.
        ASSERT_NEAR(glm::distance(a.transform().position(), b.transform().position()), 0.0f, 1e-5f)
            << "step " << i;
    }
    // Without this check, two bodies that both ignored the impulse would agree perfectly and pass.
    EXPECT_GT(glm::distance(a.transform().position(), glm::vec3(3, 7, -2)), 5.0f) << "it flew";
    // The dot product of two unit quaternions is 1 when they are the same rotation with the same
    // sign.
    EXPECT_NEAR(glm::dot(a.transform().rotation(), b.transform().rotation()), 1.0f, 1e-6f);
    EXPECT_EQ(a.velocity(), b.velocity());
}

TEST(SleepingTest, OnlyABodyThatIsExactlyStillSleeps) {
    World w;
    Rigidbody& still = w.floatingBox("Still", glm::vec3(0));
    Rigidbody& drifting = w.floatingBox("Drifting", glm::vec3(10, 0, 0));
    // Drag would shrink the tiny speed a little in each step, and the exact comparison at the end
    // would fail.
    drifting.drag = 0.0f;
    drifting.setVelocity(glm::vec3(0, 0, 1e-6f)); // far below any speed, but not zero
    SceneObject& ground = w.scene().createObject("Ground");
    // The box is 1 m high around y = -20.5, so its top is at -20. A 1 m crate centred at -19.5 has
    // its underside exactly there and starts in contact, without a fall.
    ground.transform().setPosition(glm::vec3(0, -20.5f, 0));
    ground.addComponent<BoxCollider>().setSize(glm::vec3(20, 1, 20));
    SceneObject& crate = w.scene().createObject("Resting");
    crate.transform().setPosition(glm::vec3(0, -19.5f, 0));
    crate.addComponent<BoxCollider>();
    Rigidbody& resting = crate.addComponent<Rigidbody>(); // on the ground, under gravity
    // The same crate as a prop allowed to sleep below 1 cm/s, and one dropped from 3 m with that.
    SceneObject& prop = w.scene().createObject("RestingProp");
    prop.transform().setPosition(glm::vec3(5, -19.5f, 0));
    prop.addComponent<BoxCollider>();
    Rigidbody& restingProp = prop.addComponent<Rigidbody>();
    restingProp.sleepSpeed = 0.01f;
    SceneObject& dropped = w.scene().createObject("DroppedProp");
    // The underside starts at -17, which is 3 m above the ground. The ground reaches from x = -10
    // to 10, so the three crates at -5, 0 and 5 all have it below them.
    dropped.transform().setPosition(glm::vec3(-5, -16.5f, 0));
    dropped.addComponent<BoxCollider>();
    Rigidbody& droppedProp = dropped.addComponent<Rigidbody>();
    droppedProp.sleepSpeed = 0.01f;
    // After 0.2 s the dropped crate is still in the air. It was let go at speed zero, which is
    // below its sleepSpeed, so a single slow moment must not put it to sleep.
    w.steps(10);
    EXPECT_FALSE(droppedProp.isSleeping()) << "at rest when let go, but falling since";
    EXPECT_LT(dropped.transform().position().y, -16.6f);
    w.steps(kLongRest);
    EXPECT_TRUE(still.isSleeping());
    EXPECT_EQ(still.velocity(), glm::vec3(0));
    EXPECT_FALSE(drifting.isSleeping());
    EXPECT_EQ(drifting.velocity(), glm::vec3(0, 0, 1e-6f)) << "its speed is kept, not rounded away";
    EXPECT_FALSE(resting.isSleeping()) << "the contact leaves it a speed above zero";
    EXPECT_TRUE(restingProp.isSleeping()) << "its contact jitter is below its sleepSpeed";
    EXPECT_TRUE(droppedProp.isSleeping()) << "it landed and came to rest";
    EXPECT_NEAR(dropped.transform().position().y, -19.5f, 0.05f);
}

// Each case applies one change to a sleeping crate and looks at it one step later. The World is
// passed along for changes made through the scene or the physics rather than the body.
TEST(SleepingTest, EveryWayOfMovingOrChangingABodyWakesIt) {
    struct Case {
        const char* name;
        std::function<void(World&, Rigidbody&)> change;
    } cases[] = {
        {"impulse", [](World&, Rigidbody& rb) { rb.addForce(glm::vec3(0, 0, 1), ForceMode::Impulse); }},
        {"force", [](World&, Rigidbody& rb) { rb.addForce(glm::vec3(0, 0, 1)); }},
        {"torque", [](World&, Rigidbody& rb) { rb.addRelativeTorque(glm::vec3(0, 1, 0)); }},
        {"velocity", [](World&, Rigidbody& rb) { rb.setVelocity(glm::vec3(1, 0, 0)); }},
        {"spin", [](World&, Rigidbody& rb) { rb.setAngularVelocity(glm::vec3(0, 1, 0)); }},
        {"transform set", [](World&, Rigidbody& rb) { rb.transform().setPosition(glm::vec3(5, 0, 0)); }},
        {"parent moved",
         [](World&, Rigidbody& rb) { rb.transform().parent()->setPosition(glm::vec3(5, 0, 0)); }},
        {"movePosition", [](World&, Rigidbody& rb) { rb.movePosition(glm::vec3(0, 2, 0)); }},
        {"moveRotation", [](World&, Rigidbody& rb) { rb.moveRotation(quatFromEuler(glm::vec3(0, 45, 0))); }},
        {"wakeUp", [](World&, Rigidbody& rb) { rb.wakeUp(); }},
        {"collider resized",
         [](World&, Rigidbody& rb) { rb.object().getComponent<BoxCollider>()->setSize(glm::vec3(2)); }},
        {"collider added", [](World&, Rigidbody& rb) { rb.object().addComponent<SphereCollider>(); }},
        {"collider destroyed",
         [](World& w, Rigidbody& rb) { w.scene().destroy(*rb.object().getComponent<BoxCollider>()); }},
        {"collider made a trigger",
         [](World&, Rigidbody& rb) { rb.object().getComponent<BoxCollider>()->setTrigger(true); }},
        {"layer", [](World&, Rigidbody& rb) { rb.object().setLayer(3); }},
        {"useGravity", [](World&, Rigidbody& rb) { rb.useGravity = true; }},
        {"constraints", [](World&, Rigidbody& rb) { rb.constraints = RigidbodyConstraints::FreezeRotation; }},
        {"mass", [](World&, Rigidbody& rb) { rb.mass = 3; }},
        {"sleepSpeed", [](World&, Rigidbody& rb) { rb.sleepSpeed = 0.01f; }},
        {"kinematic", [](World&, Rigidbody& rb) { rb.isKinematic = true; }},
        {"layer matrix", [](World& w, Rigidbody&) { w.engine->physics().setLayerCollision(0, 5, false); }},
        {"ignored body",
         [](World& w, Rigidbody& rb) {
             // The other box is 30 m away and cannot touch the crate, so no contact is involved in
             // the waking.
             rb.ignoreCollisionWith(w.floatingBox("Other", glm::vec3(30, 0, 0)));
         }},
        {"reactivated",
         [](World&, Rigidbody& rb) {
             // There is no step between off and on, so the pair has to wake the body even though
             // it is active again when the next step runs.
             rb.object().setActive(false);
             rb.object().setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rigidbody& rb = w.floatingBox("Crate", glm::vec3(0));
        w.steps(kLongRest);
        ASSERT_TRUE(rb.isSleeping());
        c.change(w, rb);
        // One step is far too short to fall asleep again. That matters for changes such as wakeUp
        // or a new mass, which leave the body perfectly still.
        w.steps(1);
        EXPECT_FALSE(rb.isSleeping());
    }
}

// The sleeper's faces are 0.5 m from the origin. Each case brings a solid box into that space, by
// building, moving, resizing or a layer change, and then looks for a shift of the sleeper.
TEST(SleepingTest, WhatComesOrMovesIntoASleepingBodyPushesIt) {
    struct Case {
        const char* name;
        std::function<void(World&)> intrude; // something reaches the sleeper at the origin
    } cases[] = {
        {"a wall built through it",
         [](World& w) {
             SceneObject& wall = w.scene().createObject("Wall");
             // The wall's near face is at 0.7 - 0.5 = 0.2 and the sleeper's face at 0.5, so they
             // overlap by 0.3 m.
             wall.transform().setPosition(glm::vec3(0.7f, 0, 0));
             wall.addComponent<BoxCollider>();
         }},
        {"a wall moved into it",
         [](World& w) { w.scene().find("Wall")->transform().setPosition(glm::vec3(0.7f, 0, 0)); }},
        {"a wall's box moved into it",
         [](World& w) {
             // The centre is relative to the wall's object, which stays at y = 20. The -20 brings
             // the box down to y = 0, with the same 0.3 m overlap as a wall moved there.
             w.scene().find("Wall")->getComponent<BoxCollider>()->setCenter(glm::vec3(0.7f, -20, 0));
         }},
        {"a wall grown into it",
         [](World& w) {
             // Half of 39.6 is 19.8, so the box around y = 20 now reaches down to 0.2. The
             // sleeper's top is at 0.5, again 0.3 m of overlap.
             w.scene().find("Wall")->getComponent<BoxCollider>()->setSize(glm::vec3(1, 39.6f, 1));
         }},
        {"an overlapping body put on a layer that meets",
         [](World& w) { w.scene().find("Overlapping")->setLayer(0); }},
        {"a woken body pushed into it",
         [](World& w) {
             // Between the two boxes, 3 m apart at their centres, is a gap of 2 m. At 8 m/s that
             // takes about a quarter of a second, well within the 25 steps that follow.
             w.scene().find("Other")->getComponent<Rigidbody>()->setVelocity(glm::vec3(-8, 0, 0));
         }},
        {"a kinematic body moved into it",
         [](World& w) {
             Rigidbody& k = *w.scene().find("Other")->getComponent<Rigidbody>();
             k.isKinematic = true;
             w.steps(kLongRest);
             // A failed ASSERT inside a lambda leaves only the lambda. The case still goes on to
             // its own steps and check.
             ASSERT_TRUE(k.isSleeping()) << "a kinematic body at rest sleeps too";
             for (int i = 1; i <= 24; ++i) {
                 // It advances 0.1 m per step from x = 3. The faces meet at x = 1 (i = 20), and
                 // the last target, 0.6, is 0.4 m inside the sleeper's space.
                 k.movePosition(glm::vec3(3.0f - 0.1f * static_cast<float>(i), 0, 0));
                 w.steps(1);
             }
         }},
        {"layers made to meet", [](World& w) { w.engine->physics().setLayerCollision(0, 4, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rigidbody& sleeper = w.floatingBox("Sleeper", glm::vec3(0));
        SceneObject& wall = w.scene().createObject("Wall");
        wall.transform().setPosition(glm::vec3(0, 20, 0));
        wall.addComponent<BoxCollider>();
        w.floatingBox("Other", glm::vec3(3, 0, 0));
        // Set before the rest, because a change of the layer matrix wakes the bodies. It also has
        // to be in force before the first step, or the overlapping box would push the sleeper
        // away.
        w.engine->physics().setLayerCollision(0, 4, false);
        Rigidbody& overlapping = w.floatingBox("Overlapping", glm::vec3(0, 0.7f, 0));
        // At y = 0.7 it overlaps the sleeper by 0.3 m, but on layer 4 the two do not meet. Both
        // can lie still until a case changes the layer or the matrix.
        overlapping.object().setLayer(4);
        w.steps(kLongRest);
        ASSERT_TRUE(sleeper.isSleeping());
        c.intrude(w);
        w.steps(25);
        EXPECT_GT(glm::length(sleeper.transform().position()), 0.05f) << "the sleeper was pushed";
    }
}

// A trigger and a body asleep in it are not tested again; a trigger that arrives, is switched on or
// moves must still see what sleeps there, once.
TEST(SleepingTest, ATriggerThatArrivesOrMovesMeetsWhatSleepsThereOnce) {
    struct Case {
        const char* name;
        // Runs once the sleeper is asleep, and may take steps of its own.
        std::function<void(World&)> arrive;
        const char* logOn; // the object whose TriggerLog sees it
        const char* entered;
    } cases[] = {
        {"built around it",
         [](World& w) {
             SceneObject& zone = w.scene().createObject("NewZone");
             auto& box = zone.addComponent<BoxCollider>();
             box.setTrigger(true);
             box.setSize(glm::vec3(3));
             zone.addComponent<TriggerLog>();
         },
         "NewZone", "Sleeper"},
        {"moved onto it", [](World& w) { w.scene().find("Zone")->transform().setPosition(glm::vec3(0)); },
         "Zone", "Sleeper"},
        {"switched on around it",
         [](World& w) {
             SceneObject& zone = *w.scene().find("Zone");
             zone.transform().setPosition(glm::vec3(0));
             // Switched off before any step runs with the zone in its new place. What the sleeper
             // then meets is a trigger being switched on, not one being moved.
             zone.setActive(false);
             w.steps(1);
             zone.setActive(true);
         },
         "Zone", "Sleeper"},
        {"the sleeper's own trigger moved onto a post",
         [](World& w) { w.scene().find("Sensor")->transform().setLocalPosition(glm::vec3(0, 0, 6)); }, "Post",
         "Sensor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rigidbody& sleeper = w.floatingBox("Sleeper", glm::vec3(0));
        SceneObject& sensor = w.scene().createObject("Sensor", &sleeper.transform());
        // The sensor hangs under the sleeper but starts 20 m above it, clear of the zone and the
        // post. Moved to (0, 0, 6) it lies exactly on the post.
        sensor.transform().setLocalPosition(glm::vec3(0, 20, 0));
        sensor.addComponent<BoxCollider>().setTrigger(true);
        SceneObject& zone = w.scene().createObject("Zone");
        zone.transform().setPosition(glm::vec3(0, -20, 0));
        auto& box = zone.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize(glm::vec3(3));
        zone.addComponent<TriggerLog>();
        SceneObject& post = w.scene().createObject("Post");
        post.transform().setPosition(glm::vec3(0, 0, 6));
        post.addComponent<BoxCollider>();
        // The post is an ordinary collider, not a trigger. It has a log because the solid side of
        // a pair is told about the trigger too.
        post.addComponent<TriggerLog>();
        w.steps(kLongRest);
        ASSERT_TRUE(sleeper.isSleeping());
        c.arrive(w);
        w.steps(25);
        // The 25 steps give a repeated enter time to show up. A second one would make the list
        // longer and fail the comparison.
        EXPECT_EQ(w.scene().find(c.logOn)->getComponent<TriggerLog>()->entered,
                  std::vector<std::string>{c.entered});
        EXPECT_TRUE(sleeper.isSleeping()) << "a trigger does not push";
    }
}

// Setting a transform to where the body already is does nothing (no wake), so the world must forget
// that place once the body has moved on by itself.
TEST(SleepingTest, ABodySetBackToAnEarlierPlaceGoesThere) {
    const glm::vec3 a(5, 0, 0);
    struct Case {
        const char* name;
        bool kinematic;
        std::function<void(World&, Rigidbody&)> moveOn; // away from a, without touching the transform
    } cases[] = {
        {"kinematic, moved by movePosition", true,
         [](World& w, Rigidbody& rb) {
             rb.movePosition(glm::vec3(9, 0, 0));
             w.steps(1);
         }},
        {"dynamic, pushed away, stopped and asleep", false,
         [](World& w, Rigidbody& rb) {
             rb.setVelocity(glm::vec3(0, 0, 10));
             // 20 steps at 10 m/s are 0.4 s, so drag leaves it a little under 4 m of travel, well
             // over the 1 m demanded below.
             w.steps(20);
             // Drag only makes the speed smaller, and a body has to be exactly still to sleep, so
             // both speeds are set to zero.
             rb.setVelocity(glm::vec3(0));
             rb.setAngularVelocity(glm::vec3(0));
             w.steps(kLongRest);
             ASSERT_TRUE(rb.isSleeping());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rigidbody& rb = w.floatingBox("Crate", glm::vec3(0));
        rb.isKinematic = c.kinematic;
        w.steps(1);
        rb.transform().setPosition(a);
        w.steps(kLongRest);
        c.moveOn(w, rb);
        // Makes sure the body really left. Otherwise the return would prove nothing.
        ASSERT_GT(glm::distance(rb.transform().position(), a), 1.0f);
        rb.transform().setPosition(a);
        w.steps(1);
        EXPECT_LT(glm::distance(rb.transform().position(), a), 1e-4f);
        // The body's own position is checked as well as the transform, so that the one cannot
        // return while the other stays behind.
        EXPECT_LT(glm::distance(rb.position(), a), 1e-4f);
    }
}

// In a world where everything sleeps, the step skips its contact bookkeeping; a trigger that leaves a
// sleeping body, or shrinks off it, must still report the exit, once.
TEST(SleepingTest, ATriggerLeavingASleepingBodyReportsTheExitOnce) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& zone)> leave;
    } cases[] = {
        {"moved away", [](SceneObject& zone) { zone.transform().setPosition(glm::vec3(0, -20, 0)); }},
        {"shrunk off it",
         [](SceneObject& zone) {
             auto& box = *zone.getComponent<BoxCollider>();
             // Together with the new size, the box spans y from -10.25 to -9.75, far below the
             // sleeper. Both changes are made before the next step, so it sees only the result.
             box.setCenter(glm::vec3(0, -10, 0));
             box.setSize(glm::vec3(0.5f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rigidbody& sleeper = w.floatingBox("Sleeper", glm::vec3(0));
        SceneObject& zone = w.scene().createObject("Zone");
        auto& box = zone.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize(glm::vec3(3));
        auto& log = zone.addComponent<TriggerLog>();
        w.steps(kLongRest);
        ASSERT_TRUE(sleeper.isSleeping());
        // Confirms that the overlap was reported before the zone leaves, since an exit needs an
        // enter to belong to.
        ASSERT_EQ(log.entered, std::vector<std::string>{"Sleeper"});
        c.leave(zone);
        w.steps(25);
        EXPECT_EQ(log.left, std::vector<std::string>{"Sleeper"});
        // The enter from the rest must remain the only one. Leaving must not count as meeting the
        // sleeper again.
        EXPECT_EQ(log.entered.size(), 1u);
    }
}
