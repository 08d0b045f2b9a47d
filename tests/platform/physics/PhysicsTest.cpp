// The rigid-body world: drag and forces, inertia, contact and trigger enter events, joining and
// leaving the world, ray casts, compound bodies, static colliders that move, terrain, layers.

#include "platform/physics/Physics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/internal/SceneInternals.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes down every enter event its object gets.
struct ContactLog : Component {
    // One entry per event, in the order the calls came, so comparing the whole vector checks who
    // was met, how often and in what order. An event without an object is kept as "?".
    std::vector<std::string> collisions; // names of Collision::gameObject
    std::vector<std::string> triggers;   // names of the other collider's object
    // Overwritten by each new event, so the details must be checked before a later contact
    // replaces them.
    Collision last;
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject ? c.gameObject->name() : "?");
        last = c;
    }
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.name()); }
    std::vector<std::string> exits; // trigger exits, by the other collider's object
    void onTriggerExit(Collider& other) override { exits.push_back(other.name()); }
};

// Destroys its own object on the first contact and leaves a new collider behind.
int fragileHits = 0;
// The hit count lives outside the component because the component goes away with its object; the
// test resets it to 0 before use and can still read it after the destruction.
struct Fragile : Component {
    void onCollisionEnter(const Collision&) override {
        ++fragileHits;
        SceneObject& debris = scene().createObject("Debris");
        // 3 m up keeps the debris clear of the ground and of the dying object. It gets no
        // Rigidbody, so it stays there as a static collider for a later ray to find.
        debris.transform().setPosition(transform().position() + glm::vec3(0, 3, 0));
        debris.addComponent<SphereCollider>();
        scene().destroy(object());
    }
};

// Destroys the other object on its first contact.
struct Wrecker : Component {
    // The object is checked for null first, so an event that names none destroys nothing.
    void onCollisionEnter(const Collision& c) override {
        if (c.gameObject)
            scene().destroy(*c.gameObject);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the log and the engine already exist when
    // the types are registered, and each test gets a new pair of them.
    PhysicsTest() { registerPlatformTypes(); }

    Scene& scene() { return engine.scene(); }
    PhysicsWorld& physics() { return engine.physics(); }
    // Runs physics steps without the end-of-frame work, so destroyed objects wait in the queue.
    // Tests that need them gone call processDestroyQueue afterwards or use engine.frame instead. A
    // step is 0.02 s: 50 of them bring a falling body to 9.81 m/s.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.step();
    }

    // No Rigidbody is added, and that is what makes the collider static. Callers fetch the
    // BoxCollider from the returned object when they want it to be a trigger.
    SceneObject& staticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // The box is in place before the Rigidbody joins the object. Mass, drag and gravity keep their
    // defaults, so a test that depends on other values sets them before the first step.
    Rigidbody& bodyWithBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o.addComponent<Rigidbody>();
    }
    Rigidbody& ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o.addComponent<Rigidbody>();
    }
    // Balls "A" and "B" 4 m apart at x, flying at each other at 3 m/s without gravity.
    std::pair<Rigidbody*, Rigidbody*> headOn(float x) {
        // The surfaces are 4 - 2 * 0.5 = 3 m apart and close at 6 m/s, so the balls meet after 0.5
        // s, about 25 steps. Callers run up to 60, which leaves time for the bounce.
        Rigidbody& a = ball("A", glm::vec3(x, 0, -2));
        Rigidbody& b = ball("B", glm::vec3(x, 0, 2));
        a.useGravity = b.useGravity = false;
        a.setVelocity(glm::vec3(0, 0, 3));
        b.setVelocity(glm::vec3(0, 0, -3));
        return {&a, &b};
    }
    // The direction need not have unit length, and distances come back in metres. The defaults
    // look at each layer, skip triggers and reach 100 m; hit is worth reading only when this
    // returns true.
    bool hitAlong(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float distance = 100.0f,
                  int mask = ~0, bool triggers = false) {
        return physics().raycast(Ray{origin, direction}, distance, hit, mask, triggers);
    }

    // Declared before the engine, so it is constructed first and destroyed last and is there for
    // the engine's whole life.
    LogCapture log;
    Engine engine{{}};
};

// ---- motion ----------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, DragSlowsAnImpulseTheSameWayEveryStep) {
    Rigidbody& rb = bodyWithBox("Crate", glm::vec3(0));
    // Turned by 30 degrees so that the body's forward differs from the world's z axis; a push
    // wrongly applied in world space would fail the direction checks below.
    rb.transform().setEulerAngles(glm::vec3(0, 30, 0));
    rb.mass = 1;
    rb.drag = 1;
    rb.useGravity = false;
    // The push takes effect in the next step: 10 / 1 kg gives 10 m/s, and that same step's drag
    // then divides it by 1 + 1 * 0.02 = 1.02, leaving about 9.80 m/s.
    rb.addRelativeForce(glm::vec3(0, 0, 10), ForceMode::Impulse); // along its own forward

    steps(1);
    const glm::vec3 forward = rb.transform().forward();
    EXPECT_NEAR(glm::length(rb.velocity()), 10.0f / 1.02f, 1e-3f) << "one step of drag, not a stop";
    EXPECT_NEAR(glm::dot(glm::normalize(rb.velocity()), forward), 1.0f, 1e-5f);
    steps(49);
    // Each step divides by 1.02 again, so after 50 steps the speed is 10 / 2.69, about 3.7 m/s.
    // After 250 it is near 0.07 m/s, well under the limit of 0.5.
    EXPECT_NEAR(glm::length(rb.velocity()), 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
    steps(200);
    EXPECT_LE(glm::length(rb.velocity()), 0.5f) << "settled within 5 s";
    // The projection on forward equals the full length only when the body has not drifted
    // sideways, so this checks the whole path and not just the final velocity.
    EXPECT_NEAR(glm::dot(rb.transform().position(), forward), glm::length(rb.transform().position()), 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected; // m/s after one step for a push of 10 on a 2 kg body
    } cases[] = {
        {ForceMode::Impulse, 5.0f},         // J / m
        {ForceMode::VelocityChange, 10.0f}, // whatever the mass
        {ForceMode::Force, 0.1f},           // F dt / m
        {ForceMode::Acceleration, 0.2f},    // a dt
    };
    for (const Case& c : cases) {
        // Bodies of earlier passes stay in the world, so the mode's number spaces them 100 m apart
        // and they cannot touch.
        Rigidbody& rb = bodyWithBox("Body", glm::vec3(0, 0, 100.0f * static_cast<float>(c.mode)));
        rb.mass = 2;
        rb.useGravity = false;
        rb.addForce(glm::vec3(10, 0, 0), c.mode);
        steps(1);
        // With m = 2 and dt = 0.02 the push of 10 gives 10 / 2 = 5, then 10 unchanged, then 10 *
        // 0.02 / 2 = 0.1, then 10 * 0.02 = 0.2.
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        steps(1); // a force lasts one step
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, TorqueImpulseAboutUpTurnsForwardTowardsRight) {
    // Both signs are tried, at x = 10 and x = -10, so a turn that goes the same way whatever the
    // torque cannot pass.
    for (const float sign : {1.0f, -1.0f}) {
        Rigidbody& rb = bodyWithBox("Plane", glm::vec3(sign * 10, 0, 0));
        rb.useGravity = false;
        rb.angularDrag = 0;
        // An angular impulse of 1 on I = 1/6 gives 6 rad/s, and with no angular drag it stays
        // there. Five steps turn the body by about 6 * 0.1 = 0.6 rad, which puts forward.x near
        // 0.56, clear of the 0.1 asked for.
        rb.addTorque(glm::vec3(0, sign, 0), ForceMode::Impulse);
        steps(5);
        // A 1 m cube of 1 kg has I = 1/6 about every axis.
        EXPECT_NEAR(rb.angularVelocity().y, sign * 6.0f, 1e-3f);
        EXPECT_GT(sign * rb.transform().forward().x, 0.1f);
        EXPECT_NEAR(rb.transform().forward().y, 0.0f, 1e-5f);
    }
}

TEST_F(PhysicsTest, InertiaAndCentreOfMassComeFromTheColliders) {
    Rigidbody& slab = bodyWithBox("Slab", glm::vec3(0), glm::vec3(1, 2, 3));
    slab.mass = 3;
    // Here 3 / 12 = 0.25, times 4 + 9, 1 + 9 and 1 + 4 for the three axes. No step runs between
    // setting the mass and reading the tensor, so the getter must already reckon with the new
    // mass.
    const glm::vec3 slabI = slab.inertiaTensor(); // m / 12 * (b² + c²)
    EXPECT_NEAR(slabI.x, 3.25f, 1e-4f);
    EXPECT_NEAR(slabI.y, 2.5f, 1e-4f);
    EXPECT_NEAR(slabI.z, 1.25f, 1e-4f);

    Rigidbody& orb = ball("Orb", glm::vec3(10, 0, 0));
    orb.mass = 2;
    EXPECT_NEAR(orb.inertiaTensor().x, 0.4f * 2 * 0.25f, 1e-4f); // 2/5 m r²

    // The centre of mass is where the colliders weigh, and a spin turns about it: two equal boxes
    // (between them), or a single box on a child (its middle).
    for (const bool single : {false, true}) {
        // The two cases sit at different z, 20 m apart, because the first one's boxes are still in
        // the world when the second is built.
        const glm::vec3 origin(0, 0, single ? 40.0f : 20.0f);
        SceneObject& o = scene().createObject(single ? "Lone" : "Pair");
        o.transform().setPosition(origin);
        if (!single)
            o.addComponent<BoxCollider>();
        // The child has no Rigidbody of its own, so its box counts towards the parent's body.
        // Equal boxes at x = 0 and x = 2 balance at x = 1; the lone one balances at x = 2, away
        // from the object's own origin.
        SceneObject& child = scene().createObject("Child", &o.transform());
        child.transform().setLocalPosition(glm::vec3(2, 0, 0));
        child.addComponent<BoxCollider>();
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        const glm::vec3 centre = origin + glm::vec3(single ? 2.0f : 1.0f, 0, 0);
        EXPECT_NEAR(glm::distance(rb.worldCenterOfMass(), centre), 0.0f, 1e-4f) << single;
        rb.setAngularVelocity(glm::vec3(0, 3, 0));
        // 20 steps at 3 rad/s turn the body by about 1.2 rad. The centre of mass must stay put
        // while the object's origin swings around it.
        steps(20);
        EXPECT_NEAR(glm::distance(rb.worldCenterOfMass(), centre), 0.0f, 1e-3f) << single;
        EXPECT_NEAR(glm::distance(child.transform().position(), centre), single ? 0.0f : 1.0f, 1e-3f)
            << single;
        // Guards against a body that never turned, which would pass the checks above. The origin
        // circles at 1 m or 2 m, so 1.2 rad moves it about 1.1 m or 2.3 m.
        EXPECT_GT(glm::distance(o.transform().position(), origin), 0.5f) << single;
    }
}

TEST_F(PhysicsTest, GravityAndConstraints) {
    Rigidbody& free = bodyWithBox("Free", glm::vec3(0));
    Rigidbody& pinned = bodyWithBox("Pinned", glm::vec3(10, 0, 0));
    // The flags combine: height and rotation are held while movement along x and z remains
    // possible, as the push further down shows.
    pinned.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    steps(50);
    // 50 steps of 0.02 s make one second, so the speed is 9.81 m/s with no drag taking anything
    // off.
    EXPECT_NEAR(free.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(pinned.transform().position().y, 0.0f, 1e-6f);
    pinned.addTorque(glm::vec3(0, 5, 0), ForceMode::Impulse);
    pinned.addForce(glm::vec3(3, 0, 0), ForceMode::VelocityChange);
    steps(10);
    EXPECT_NEAR(glm::length(pinned.angularVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(pinned.velocity().x, 3.0f, 1e-4f) << "other axes stay free";
}

TEST_F(PhysicsTest, UnusableMassIsLoggedOnceAndReplaced) {
    // Zero, negative and not-a-number are the unusable kinds. NaN needs its own case because each
    // ordered comparison with it is false, so a plain "mass <= 0" test would let it through.
    for (const float mass : {0.0f, -2.0f, NAN}) {
        Rigidbody& rb = bodyWithBox("Odd", glm::vec3(0));
        rb.mass = mass;
        steps(5);
        EXPECT_TRUE(std::isfinite(rb.transform().position().y)) << mass;
        EXPECT_LT(rb.transform().position().y, 0.0f) << "still falls";
        scene().destroy(rb.object());
    }
    // Three bodies run five steps each but leave three lines, so the message comes once per body
    // and not once per step.
    EXPECT_EQ(log.count("PHYSICS: 'Odd' has mass"), 3u);
}

TEST_F(PhysicsTest, KinematicBodyMovesByMovePositionAndPushesOthers) {
    Rigidbody& pusher = bodyWithBox("Pusher", glm::vec3(0, 0.5f, 0));
    pusher.isKinematic = true;
    Rigidbody& crate = bodyWithBox("Crate", glm::vec3(0, 0.5f, 2));
    crate.useGravity = pusher.useGravity = false;
    for (int i = 1; i <= 50; ++i) {
        // The target moves 0.04 m per 0.02 s step. The boxes are 1 m wide and start 2 m apart, so
        // they touch once the pusher reaches z = 1, at about i = 25, and it pushes for the rest of
        // the loop.
        pusher.movePosition(glm::vec3(0, 0.5f, 0.04f * static_cast<float>(i))); // 2 m/s
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, 2.0f, 1e-4f) << "exactly where it was sent";
    // The pusher's front ends at 2.5 and the crate is 0.5 m deep from its middle, so the crate
    // belongs at 3.0 or beyond; 2.9 allows for a little overlap.
    EXPECT_GT(crate.transform().position().z, 2.9f) << "pushed ahead";
    EXPECT_GT(crate.velocity().z, 0.5f);

    // Moving the transform moves a kinematic body too.
    pusher.transform().setPosition(glm::vec3(50, 0, 0));
    RaycastHit hit;
    // No step runs after the move, so the ray cast itself has to see the new transform.
    ASSERT_TRUE(hitAlong(glm::vec3(50, 10, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &pusher);
}

// ---- enter events
// ------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactEnterOncePerTouchingEpisodeOnBothSides) {
    // The centre at -0.5 with a height of 1 puts the top face at y = 0, so a ball of radius 0.5
    // rests at y = 0.5.
    SceneObject& ground = staticBox("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    auto& groundLog = ground.addComponent<ContactLog>();
    Rigidbody& rb = ball("Ball", glm::vec3(0, 2, 0));
    auto& ballLog = rb.object().addComponent<ContactLog>();

    // The ball drops 1.5 m, which takes about 0.55 s or 28 steps and ends near 5.4 m/s; the
    // remaining steps are spent at rest, where a repeated enter event would show up in the log.
    steps(150); // falls, lands and rests for longer than a body would take to fall asleep
    ASSERT_EQ(ballLog.collisions, std::vector<std::string>{"Ground"});
    ASSERT_EQ(groundLog.collisions, std::vector<std::string>{"Ball"});
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_FALSE(rb.isSleeping());

    // A reference to the log's field and not a copy, so the checks through it must stand before
    // the ball lands again.
    const Collision& c = ballLog.last;
    EXPECT_FALSE(c.rigidbody) << "the ground is static";
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "from the ground towards the ball";
    // Relative velocity is the other's minus one's own: 0 - (-5.4) is about +5.4 as seen by the
    // ball.
    EXPECT_GT(c.relativeVelocity.y, 3.0f) << "the ground came up at the ball";
    EXPECT_GT(c.impulse.y, 0.0f);
    EXPECT_EQ(groundLog.last.rigidbody, &rb);
    // Each side gets the normal pointing towards itself, so the ground sees the opposite sign of
    // what the ball saw.
    EXPECT_LT(groundLog.last.contacts[0].normal.y, -0.9f);

    // 5 m/s upwards gives about 1.02 s in the air, some 51 steps, so the ball is down again well
    // within the 150.
    rb.addForce(glm::vec3(0, 5, 0), ForceMode::VelocityChange); // long at rest, still reacts
    steps(150);
    EXPECT_EQ(ballLog.collisions.size(), 2u) << "lifted, fell back: a second episode";
    EXPECT_EQ(groundLog.collisions.size(), 2u);

    // No step runs in between, so the world never sees the ball absent. Leaving must itself end
    // the touching episode, or the return would count as the same contact and raise no event.
    rb.object().setActive(false); // out of the world and back between two steps
    rb.object().setActive(true);
    steps(5);
    EXPECT_EQ(ballLog.collisions.size(), 3u);
}

TEST_F(PhysicsTest, TwoBodiesMeetingReportEachOther) {
    auto [pa, pb] = headOn(0);
    Rigidbody &a = *pa, &b = *pb;
    auto& logA = a.object().addComponent<ContactLog>();
    auto& logB = b.object().addComponent<ContactLog>();
    steps(60);
    EXPECT_EQ(logA.collisions, std::vector<std::string>{"B"});
    EXPECT_EQ(logB.collisions, std::vector<std::string>{"A"});
    EXPECT_EQ(logA.last.rigidbody, &b);
    // Seen from A: -3 - 3 = -6. The normal points from B towards A, so it is negative along z as
    // well.
    EXPECT_NEAR(logA.last.relativeVelocity.z, -6.0f, 0.5f) << "B's velocity minus A's";
    EXPECT_LT(logA.last.contacts[0].normal.z, -0.9f);
    // A started at +3 m/s, so a negative speed means it was turned back and not merely stopped.
    EXPECT_LT(a.velocity().z, 0.0f) << "they bounced apart";
}

TEST_F(PhysicsTest, TriggerAddedAtRunTimeReportsEachEntryOnce) {
    SceneObject& zone = scene().createObject("Zone");
    auto& zoneLog = zone.addComponent<ContactLog>();
    Rigidbody& rb = ball("Ball", glm::vec3(0, 0, -4), 0.25f);
    rb.useGravity = false;
    auto& ballLog = rb.object().addComponent<ContactLog>();
    // A step with no collider on the zone yet, so the trigger really joins a world that is already
    // running.
    steps(1);

    // The trigger flag is set before any step runs, so the box never acts as a solid one. The
    // pointer is returned because the test destroys this collider later while keeping its object
    // and log.
    auto addTrigger = [&] {
        auto& box = zone.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize(glm::vec3(2));
        return &box;
    };
    BoxCollider* trigger = addTrigger();
    rb.setVelocity(glm::vec3(0, 0, 2));
    // At 2 m/s for 4 s the ball goes from z = -4 to z = 4. With radius 0.25 against a box reaching
    // from -1 to 1, it enters near -1.25 and leaves near 1.25.
    steps(200); // passes right through
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog.triggers, std::vector<std::string>{"Zone"});
    EXPECT_EQ(zoneLog.exits, std::vector<std::string>{"Ball"}) << "left once, when it came out";
    EXPECT_EQ(ballLog.exits, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(ballLog.collisions.empty() && zoneLog.collisions.empty());
    EXPECT_GT(rb.transform().position().z, 3.0f) << "a trigger pushes nothing";

    // Resting inside: a trigger for this turn, gone the next, a new one the turn after.
    rb.setVelocity(glm::vec3(0));
    // The ball is placed inside and not flown in; the overlap found by the next step still counts
    // as an entry.
    rb.transform().setPosition(glm::vec3(0));
    steps(2);
    EXPECT_EQ(zoneLog.triggers.size(), 2u);
    scene().destroy(*trigger);
    RaycastHit hit; // gone from the world before the end of the frame frees it
    // Triggers are included on purpose: a box still in the world would be met at z = -1, before
    // the ball's front at -0.25.
    ASSERT_TRUE(hitAlong(glm::vec3(0, 0, -5), glm::vec3(0, 0, 1), hit, 100, ~0, true));
    EXPECT_EQ(hit.object->name(), "Ball");
    steps(2);
    // steps() leaves the destroy queue alone, so the end of the frame is played by hand here. The
    // counts after it show that freeing the collider raises no further event.
    platform::SceneInternals::processDestroyQueue(scene(), engine.time().time);
    EXPECT_EQ(zoneLog.triggers.size(), 2u);
    EXPECT_EQ(ballLog.exits.size(), 1u) << "a trigger taken out of the world is not left";
    addTrigger();
    // The ball has not moved, but this is a new collider, so its overlap is a new entry for both
    // sides.
    steps(5);
    EXPECT_EQ(zoneLog.triggers.size(), 3u);
    EXPECT_EQ(ballLog.triggers.size(), 3u);
}

TEST_F(PhysicsTest, TriggerOnABodyFollowsIt) {
    staticBox("Tower", glm::vec3(0, 0, 10), glm::vec3(1));
    Rigidbody& plane = bodyWithBox("Plane", glm::vec3(0));
    plane.isKinematic = true;
    SceneObject& nose = scene().createObject("Nose", &plane.transform());
    auto& noseLog = nose.addComponent<ContactLog>();
    auto& planeLog = plane.object().addComponent<ContactLog>();
    auto& sensor = nose.addComponent<BoxCollider>();
    sensor.setTrigger(true);
    sensor.setCenter(glm::vec3(0, 0, 3));
    steps(5);
    EXPECT_TRUE(noseLog.triggers.empty());
    // The plane's own box ends at z = 6.5 and the tower starts at 9.5, so the entry in the plane's
    // log can only have come through the sensor on its child.
    plane.transform().setPosition(glm::vec3(0, 0, 6)); // the sensor reaches z = 9..10
    steps(2);
    EXPECT_EQ(noseLog.triggers, std::vector<std::string>{"Tower"});
    EXPECT_EQ(planeLog.triggers, std::vector<std::string>{"Tower"}) << "the body's object hears its parts";
    EXPECT_EQ(sensor.attachedRigidbody(), &plane);
}

TEST_F(PhysicsTest, TriggersDoNotMeetTriggersNorStaticsStatics) {
    auto trigger = [&](const std::string& name, glm::vec3 p) -> ContactLog& {
        SceneObject& o = staticBox(name, p, glm::vec3(1));
        o.getComponent<BoxCollider>()->setTrigger(true);
        return o.addComponent<ContactLog>();
    };
    // The five boxes overlap around the origin, so the logs differ by kind of collider and not by
    // position. T1, T2, S and S2 have no body; Moving is a trigger on a kinematic one.
    ContactLog& t1 = trigger("T1", glm::vec3(0));
    ContactLog& t2 = trigger("T2", glm::vec3(0.5f, 0, 0));
    ContactLog& s = staticBox("S", glm::vec3(0, 0.5f, 0), glm::vec3(1)).addComponent<ContactLog>();
    ContactLog& s2 = staticBox("S2", glm::vec3(0, 0.6f, 0), glm::vec3(1)).addComponent<ContactLog>();
    Rigidbody& moving = bodyWithBox("Moving", glm::vec3(0.25f, 0, 0));
    moving.isKinematic = true;
    moving.object().getComponent<BoxCollider>()->setTrigger(true);
    steps(5);
    EXPECT_TRUE(t1.triggers.empty() && t2.triggers.empty());
    // S also overlaps T1 and T2. That Moving is its sole entry shows a trigger without a body does
    // not meet a static collider.
    EXPECT_EQ(s.triggers, std::vector<std::string>{"Moving"}) << "a trigger on a body meets statics";
    EXPECT_TRUE(s.collisions.empty() && s2.collisions.empty() && s2.triggers.size() == 1u);
}

TEST_F(PhysicsTest, DestroyingYourselfInsideTheCallbackIsSafe) {
    SceneObject& ground = staticBox("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    auto& groundLog = ground.addComponent<ContactLog>();
    Rigidbody& bomb = ball("Bomb", glm::vec3(0, 1, 0));
    bomb.object().addComponent<Fragile>();
    Rigidbody& other = ball("Other", glm::vec3(3, 1, 0));
    // The reference below it would dangle once the bomb is freed; a Ref turns false instead and
    // can be asked afterwards.
    const Ref<Rigidbody> bombRef = bomb;
    fragileHits = 0;
    // Whole frames and not bare steps, because the bomb is freed at the end of a frame. 120 frames
    // are 2 s, ample for a drop of half a metre.
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0 / 60);
    EXPECT_EQ(fragileHits, 1);
    EXPECT_FALSE(bombRef);
    EXPECT_FALSE(scene().find("Bomb"));
    EXPECT_EQ(std::count(groundLog.collisions.begin(), groundLog.collisions.end(), "Bomb"), 1)
        << "the ground still heard it";
    EXPECT_EQ(std::count(groundLog.collisions.begin(), groundLog.collisions.end(), "Other"), 1);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // The bomb died near y = 0.5, so its debris sits near 3.5, and a ray from y = 10 meets it
    // before the ground.
    ASSERT_TRUE(hitAlong(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object->name(), "Debris") << "the collider made in the callback is in the world";
    // Only bodies count: the other ball is left, while the ground and the debris are colliders
    // without a Rigidbody.
    EXPECT_EQ(physics().bodyCount(), 1u);
}

// Destruction takes effect at the end of the frame: a handler that destroys the other object does
// not silence that object's own handler for the same contact, whichever side hears it first.
TEST_F(PhysicsTest, DestroyingTheOtherInsideTheCallbackStillLetsItHearTheContact) {
    for (const bool firstWrecks : {true, false}) {
        SCOPED_TRACE(firstWrecks);
        auto [pa, pb] = headOn(20);
        Rigidbody &a = *pa, &b = *pb;
        auto& logA = a.object().addComponent<ContactLog>();
        auto& logB = b.object().addComponent<ContactLog>();
        (firstWrecks ? a : b).object().addComponent<Wrecker>();
        // Taken before the contact, since one of the two objects is freed inside this pass and a
        // plain reference to it could no longer be asked.
        const Ref<SceneObject> refA(a.object()), refB(b.object());
        bool heard = false;
        // Stops after the first step in which either side heard something, so both logs must have
        // been filled by that same step, before the destroy queue has run.
        for (int i = 0; i < 60 && !heard; ++i) {
            steps(1);
            heard = !logA.collisions.empty() || !logB.collisions.empty();
        }
        ASSERT_TRUE(heard);
        EXPECT_EQ(logA.collisions, std::vector<std::string>{"B"});
        EXPECT_EQ(logB.collisions, std::vector<std::string>{"A"});
        platform::SceneInternals::processDestroyQueue(scene(), engine.time().time);
        // The one that carries the Wrecker survives, so the freed object is B in the first pass
        // and A in the second.
        EXPECT_FALSE(firstWrecks ? refB : refA) << "and it is gone at the end of the frame";
        // The survivor is removed too, and the queue run again, because the next pass builds a new
        // A and B at the same places.
        if (refA)
            scene().destroy(*refA);
        if (refB)
            scene().destroy(*refB);
        platform::SceneInternals::processDestroyQueue(scene(), engine.time().time);
    }
}

// ---- joining and leaving
// ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndReturns) {
    Rigidbody& rb = bodyWithBox("Crate", glm::vec3(0, 0, 5));
    rb.useGravity = false;
    rb.setVelocity(glm::vec3(0, 1, 0));
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(hitAlong(glm::vec3(0, 0.02f, 0), glm::vec3(0, 0, 1), hit));

    rb.object().setActive(false);
    // Read with no step in between: switching the object off takes body and collider out at once,
    // and the ray that hit a moment ago now misses.
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(physics().colliderCount(), 0u);
    EXPECT_FALSE(hitAlong(glm::vec3(0, 0.02f, 0), glm::vec3(0, 0, 1), hit));
    const glm::vec3 frozenAt = rb.transform().position();
    steps(20);
    EXPECT_EQ(rb.transform().position(), frozenAt);

    rb.object().setActive(true);
    // The return is just as immediate. The ray starts from the remembered position because the
    // body was not stepped while away.
    ASSERT_TRUE(hitAlong(frozenAt - glm::vec3(0, 0, 5), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    steps(10);
    // 10 steps at 1 m/s are 0.2 m, so the velocity from before the switch-off was kept.
    EXPECT_NEAR(rb.transform().position().y - frozenAt.y, 0.2f, 1e-4f) << "moves on with its velocity";

    // A disabled collider leaves on its own.
    rb.object().getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(hitAlong(rb.transform().position() - glm::vec3(0, 0, 5), glm::vec3(0, 0, 1), hit));
}

TEST_F(PhysicsTest, InstantiatedBodyWithCollidersWorks) {
    SceneObject& original = scene().createObject("Crate");
    original.addComponent<BoxCollider>().setSize(glm::vec3(2));
    Rigidbody& body = original.addComponent<Rigidbody>();
    body.mass = 3;
    body.drag = 0.5f;
    SceneObject& fin = scene().createObject("Fin", &original.transform());
    fin.transform().setLocalPosition(glm::vec3(0, 0, 3));
    fin.addComponent<SphereCollider>().setRadius(0.25f);
    // Switched off before copying, so the copy starts switched off as well and is turned on below.
    // The original stays out of the world.
    original.setActive(false);

    // glm::quat takes w first, so 1, 0, 0, 0 is no rotation.
    SceneObject& copy = scene().instantiate(original, glm::vec3(20, 10, 0), glm::quat(1, 0, 0, 0));
    copy.setActive(true);
    Rigidbody* rb = copy.getComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(copy.getComponent<BoxCollider>()->size(), glm::vec3(2));
    RaycastHit hit;
    // At z = 3 the ray passes the main box, which ends at z = 1, so only the copied fin can be
    // hit. Its top is at 10 + 0.25 = 10.25.
    ASSERT_TRUE(hitAlong(glm::vec3(20, 20, 3), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, rb) << "the copied child collider is a part of the copied body";
    EXPECT_NEAR(hit.point.y, 10.25f, 1e-3f);
    // 0.2 s of fall is about 0.2 m, which brings the copy to around 9.8; the small drag hardly
    // matters.
    steps(10);
    EXPECT_LT(copy.transform().position().y, 9.9f) << "falls";
}

// ---- ray casts
// ----------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayCastFindsTheNearestAllowedCollider) {
    SceneObject& trigger = staticBox("Trigger", glm::vec3(0, 0, 2), glm::vec3(1));
    trigger.getComponent<BoxCollider>()->setTrigger(true);
    SceneObject& near = staticBox("Near", glm::vec3(0, 0, 5), glm::vec3(1));
    near.setLayer(3);
    staticBox("Far", glm::vec3(0, 0, 8), glm::vec3(1));

    // The boxes are 1 m deep, so their faces are at 1.5, 4.5 and 7.5. Masking out layer 3 removes
    // Near and reveals Far, a reach of 4 m ends before Near, and on layer 5 there is nothing at
    // all.
    struct Case {
        int mask;
        bool triggers;
        float maxDistance;
        const char* expected; // nullptr: no hit
        float distance;
    } cases[] = {
        {~0, false, 100, "Near", 4.5f},   {~(1 << 3), false, 100, "Far", 7.5f},
        {~0, true, 100, "Trigger", 1.5f}, {~0, false, 4.0f, nullptr, 0},
        {1 << 5, true, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in metres and not
        // in multiples of the vector.
        const bool found = hitAlong(glm::vec3(0), glm::vec3(0, 0, 2), hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask << " " << c.triggers;
        if (!found)
            continue;
        EXPECT_EQ(hit.object->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_FALSE(hit.rigidbody);
    }
    const std::vector<RaycastHit> all =
        physics().raycastAll(Ray{glm::vec3(0), glm::vec3(0, 0, 1)}, 100, ~0, true);
    // The results are expected from near to far, and the trigger is among them because the last
    // argument asks for triggers.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->name(), "Trigger");
    EXPECT_EQ(all[1].object->name(), "Near");
    EXPECT_EQ(all[2].object->name(), "Far");

    RaycastHit hit;
    // A zero vector has no direction to normalise; the call reports no hit and logs the reason.
    EXPECT_FALSE(physics().raycast(Ray{glm::vec3(0), glm::vec3(0)}, 100, hit));
    EXPECT_TRUE(log.contains("PHYSICS: a ray cast needs"));
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeIsFoundAtItsNewPlace) {
    SceneObject& building = scene().createObject("Building");
    SceneObject& wall = staticBox("Wall", glm::vec3(0, 0, 5), glm::vec3(1));
    wall.transform().setParent(&building.transform());
    RaycastHit hit;
    ASSERT_TRUE(hitAlong(glm::vec3(0), glm::vec3(0, 0, 1), hit));

    building.transform().setPosition(glm::vec3(10, 0, 0)); // the parent moves, no step in between
    EXPECT_FALSE(hitAlong(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    ASSERT_TRUE(hitAlong(glm::vec3(10, 0, 0), glm::vec3(0, 0, 1), hit));
    // The hit names the child's collider although only its parent was moved, so a change higher up
    // in the hierarchy reaches the static shape.
    EXPECT_EQ(hit.collider, wall.getComponent<BoxCollider>());

    // Edited fields rebuild the shape at the next step.
    wall.getComponent<BoxCollider>()->setSize(glm::vec3(1, 1, 3));
    steps(1);
    ASSERT_TRUE(hitAlong(glm::vec3(10, 0, 0), glm::vec3(0, 0, 1), hit));
    // The depth grows from 1 to 3 around the centre at z = 5, so the front face moves from 4.5 to
    // 5 - 1.5 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(wall.getComponent<BoxCollider>()->bounds().extents.z, 1.5f, 1e-5f);
}

TEST_F(PhysicsTest, BoundsAndRaysFollowShapeRotationAndScale) {
    SceneObject& crate = staticBox("Crate", glm::vec3(0), glm::vec3(2, 1, 1));
    // Half sizes of 1, 0.5, 0.5 become 0.5, 0.5, 1 in world axes, so a ray from z = -10 travels 9
    // m.
    crate.transform().setEulerAngles(glm::vec3(0, 90, 0)); // the long side now along z
    SceneObject& orb = scene().createObject("Orb");
    orb.transform().setPosition(glm::vec3(10, 0, 0));
    // A sphere cannot be stretched along one axis, so the factor 3 applies to the whole: the
    // radius is 0.5 * 3 = 1.5, also along x and z.
    orb.transform().setLocalScale(glm::vec3(1, 3, 1));
    orb.addComponent<SphereCollider>().setRadius(0.5f); // the largest scale axis applies
    SceneObject& pipe = scene().createObject("Pipe");
    pipe.transform().setPosition(glm::vec3(20, 0, 0));
    auto& capsule = pipe.addComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. The height of 4 includes the round ends, so it reaches
    // 2 m each way, and the centre of the right-hand cap is at 20 + 2 - 0.5 = 21.5.
    capsule.setDirection(0);
    capsule.setRadius(0.5f);
    capsule.setHeight(4);

    struct Case {
        const Collider* collider;
        glm::vec3 extents;
        glm::vec3 rayOrigin; // rays run along +z unless the origin is above
        float distance;
        float tolerance; // Bullet meets round shapes to a few millimetres
    } cases[] = {
        {crate.getComponent<Collider>(), {0.5f, 0.5f, 1.0f}, {0, 0, -10}, 9.0f, 1e-3f},
        {orb.getComponent<Collider>(), {1.5f, 1.5f, 1.5f}, {10, 0, -10}, 8.5f, 1e-2f},
        {&capsule, {2.0f, 0.5f, 0.5f}, {21.9f, 10, 0}, 10.0f - std::sqrt(0.25f - 0.16f), 1e-2f},
    };
    // The capsule's ray comes down at x = 21.9, 0.4 from the cap's centre. The surface there is
    // sqrt(0.25 - 0.16) = 0.3 high, so the ray travels 9.7 m; a box-shaped end would give 9.5.
    for (const Case& c : cases) {
        const Bounds b = c.collider->bounds();
        EXPECT_NEAR(glm::distance(b.extents, c.extents), 0.0f, 1e-4f) << c.collider->name();
        // Points just inside and just outside the corner pin down both the centre and the size of
        // the bounds.
        EXPECT_TRUE(b.contains(b.center + c.extents * 0.99f));
        EXPECT_FALSE(b.contains(b.center + c.extents * 1.01f));
        RaycastHit hit;
        const glm::vec3 dir = c.rayOrigin.y > 5 ? glm::vec3(0, -1, 0) : glm::vec3(0, 0, 1);
        ASSERT_TRUE(hitAlong(c.rayOrigin, dir, hit)) << c.collider->name();
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance) << c.collider->name();
    }
}

// ---- compound bodies
// ------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ChildColliderMovesWithItsParentBody) {
    Rigidbody& plane = bodyWithBox("Plane", glm::vec3(0));
    plane.useGravity = false;
    SceneObject& wing = scene().createObject("Wing", &plane.transform());
    wing.transform().setLocalPosition(glm::vec3(2, 0, 0));
    // The scale doubles the default box, so the wing covers x = 1 to 3, apart from the plane's own
    // box, which ends at 0.5. A ray at x = 2.9 would miss an unscaled wing.
    wing.transform().setLocalScale(glm::vec3(2, 1, 1)); // 2 m wide
    auto& wingBox = wing.addComponent<BoxCollider>();
    auto& planeLog = plane.object().addComponent<ContactLog>();
    auto& wingLog = wing.addComponent<ContactLog>();
    plane.setVelocity(glm::vec3(0, 0, 1));
    steps(50);

    RaycastHit hit;
    ASSERT_TRUE(hitAlong(glm::vec3(2.9f, 5, 1), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &wingBox);
    EXPECT_EQ(hit.rigidbody, &plane);
    // The hit's object is the one that carries the body, while its collider names the part that
    // was struck.
    EXPECT_EQ(hit.object->name(), "Plane");
    // After 50 steps at 1 m/s the wing covers z = 0.5 to 1.5, so nothing is left at z = 0.
    EXPECT_FALSE(hitAlong(glm::vec3(2.9f, 5, 0), glm::vec3(0, -1, 0), hit, 100)) << "not left behind";
    EXPECT_NEAR(wingBox.bounds().center.z, 1.0f, 1e-3f);
    EXPECT_NEAR(wingBox.bounds().extents.x, 1.0f, 1e-4f);

    // The wing touches a post: both the wing's and the body's object hear it, once.
    SceneObject& post = staticBox("Post", glm::vec3(2, 0, 3), glm::vec3(0.5f));
    auto& postLog = post.addComponent<ContactLog>();
    // The wing's front is at z = 1.5 and the post begins at 2.75; 1.25 m at 1 m/s take about 63
    // steps.
    steps(100);
    EXPECT_EQ(wingLog.collisions, std::vector<std::string>{"Post"});
    EXPECT_EQ(planeLog.collisions, std::vector<std::string>{"Post"});
    // The post hears the name of the body's object and not the wing's; which part touched it has
    // to be read from the collider.
    ASSERT_EQ(postLog.collisions, std::vector<std::string>{"Plane"});
    EXPECT_EQ(postLog.last.collider, &wingBox);
}

// ---- terrain
// -------------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, TheGroundEntersNoTriggerButBodiesStillLandOnIt) {
    SceneObject& land = scene().createObject("Land");
    auto& terrain = land.addComponent<TerrainCollider>();
    terrain.setWidth(2);
    terrain.setDepth(2);
    terrain.setCellSize(20);
    terrain.setOrigin(glm::vec3(-10, 0, -10));
    // Width times depth, 2 * 2 = 4 heights, make one flat cell of 20 m reaching from -10 to 10 on
    // both axes.
    terrain.setHeights({0, 0, 0, 0});
    auto& landLog = land.addComponent<ContactLog>();
    Rigidbody& zone = bodyWithBox("Zone", glm::vec3(0, 0, 0)); // a trigger riding low, half in the ground
    zone.isKinematic = true;
    zone.object().getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.object().addComponent<ContactLog>();
    Rigidbody& crate = ball("Crate", glm::vec3(0, 2, 0));
    auto& crateLog = crate.object().addComponent<ContactLog>();
    steps(100);
    // The zone overlaps the land from the first step, and neither log mentions the other, although
    // the zone is a trigger on a body and would meet an ordinary static box.
    EXPECT_TRUE(landLog.triggers.empty());
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"Crate"}) << "bodies still enter it";
    EXPECT_EQ(crateLog.collisions, std::vector<std::string>{"Land"});
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TerrainHeightAtMatchesItsSurface) {
    SceneObject& land = scene().createObject("Land");
    // The grid follows its object: with the origin at -10 it covers x = 90 to 110 and z = -10 to
    // 10, and 2 is added to each height.
    land.transform().setPosition(glm::vec3(100, 2, 0));
    auto& terrain = land.addComponent<TerrainCollider>();
    terrain.setWidth(3);
    terrain.setDepth(3);
    terrain.setCellSize(10);
    terrain.setOrigin(glm::vec3(-10, 0, -10));
    // Columns run along x and rows along z. The 4 is the sample at world (100, 0), and the first
    // value of the last row belongs to the corner at x = 90, z = 10.
    terrain.setHeights({0, 0, 0, //
                        0, 4, 1, //
                        2, 0, 3});
    steps(1);
    // The second component of each point is world z. The points lie inside cells, on a sample and
    // near the outer corner, so interpolation is compared with the collision surface and not just
    // stored heights.
    for (const glm::vec2 p : {glm::vec2(95, -5), glm::vec2(98, 3), glm::vec2(103, 2), glm::vec2(107, 8),
                              glm::vec2(91, 9), glm::vec2(100, 0), glm::vec2(109.5f, 9.5f)}) {
        RaycastHit hit;
        ASSERT_TRUE(hitAlong(glm::vec3(p.x, 50, p.y), glm::vec3(0, -1, 0), hit)) << p.x << "," << p.y;
        EXPECT_NEAR(hit.point.y, terrain.heightAt(p.x, p.y), 1e-3f) << p.x << "," << p.y;
        EXPECT_EQ(hit.collider, &terrain);
    }
    EXPECT_NEAR(terrain.heightAt(100, 0), 6.0f, 1e-5f);
    // The point is clamped to x = 90, z = 10, where the sample is 2, plus the object's height of
    // 2.
    EXPECT_NEAR(terrain.heightAt(-500, 500), 4.0f, 1e-5f) << "outside: the nearest edge";
    EXPECT_NEAR(terrain.bounds().max().y, 6.0f, 1e-5f);

    // Dropped exactly over the peak at height 6, so the rock comes to rest one radius above it.
    // The fall of 3.5 m takes about 42 steps.
    Rigidbody& rock = ball("Rock", glm::vec3(100, 10, 0));
    steps(100);
    EXPECT_NEAR(rock.transform().position().y, 6.5f, 0.1f);

    // Heights that do not fill the grid: logged, and nothing to collide with.
    std::vector<float> fewer = terrain.heights();
    // Eight heights for a 3 by 3 grid. The mismatch is noticed when the next step rebuilds the
    // shape, so the step has to come before both checks.
    fewer.pop_back();
    terrain.setHeights(fewer);
    steps(1);
    EXPECT_TRUE(log.contains("PHYSICS: terrain 'Land'"));
    RaycastHit hit;
    // The same point (91, 9) was hit in the loop above, so the miss shows that the old surface is
    // gone as well.
    EXPECT_FALSE(hitAlong(glm::vec3(91, 50, 9), glm::vec3(0, -1, 0), hit));
}

// ---- layers
// ------------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerMatrixDecidesWhoMeets) {
    // Two layers collide until told otherwise, and they need no name for that.
    EXPECT_TRUE(physics().layersCollide(8, 9));
    physics().setLayerName(8, "Planes");
    EXPECT_EQ(physics().layerFromName("Planes"), 8);
    EXPECT_EQ(physics().layerFromName("Default"), 0);
    // An unknown name gives -1, which cannot be mistaken for layer 0, "Default".
    EXPECT_EQ(physics().layerFromName("Nope"), -1);

    for (const bool collide : {true, false}) {
        // The second pass is built 50 m away with its own ground and log, since the layer setting
        // is shared by the whole world and also affects the first pair.
        const float x = collide ? 0.0f : 50.0f;
        SceneObject& ground = staticBox("Ground", glm::vec3(x, -0.5f, 0), glm::vec3(10, 1, 10));
        ground.setLayer(9);
        auto& groundLog = ground.addComponent<ContactLog>();
        physics().setLayerCollision(8, 9, collide);
        Rigidbody& rb = ball("Ball", glm::vec3(x, 1, 0));
        rb.object().setLayer(8);
        // 60 steps are 1.2 s: long enough to land and rest at y = 0.5, or to fall about 7 m and
        // end far below 0.
        steps(60);
        EXPECT_EQ(groundLog.collisions.size(), collide ? 1u : 0u);
        EXPECT_EQ(rb.transform().position().y > 0.0f, collide);
    }
    // Set as (8, 9) and asked as (9, 8): the matrix is symmetric.
    EXPECT_FALSE(physics().layersCollide(9, 8));
    physics().setLayerCollision(40, 1, false);
    EXPECT_TRUE(log.contains("PHYSICS: layer 40"));
}

// A body born inside another (a bomb in its plane) and told to ignore it falls straight out of
// it; a third body still stops it, and a trigger still sees it.
TEST_F(PhysicsTest, IgnoredPairDoesNotPushButOthersStillMeet) {
    Rigidbody& plane = bodyWithBox("Plane", glm::vec3(0, 10, 0), glm::vec3(4, 1, 4));
    plane.useGravity = false;
    auto& planeLog = plane.object().addComponent<ContactLog>();
    SceneObject& zone = staticBox("Zone", glm::vec3(0, 5, 0), glm::vec3(2, 1, 2));
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    staticBox("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(10, 1, 10));
    // The plane is already in the world when the bomb appears inside it, as with a bomb released
    // in flight.
    steps(1);

    Rigidbody& bomb = ball("Bomb", glm::vec3(0, 10, 0), 0.3f);
    bomb.ignoreCollisionWith(plane);
    // Told on the bomb, asked on the plane: one call covers both directions.
    EXPECT_TRUE(plane.ignoresCollisionWith(bomb));
    steps(120);
    // Being pushed out of the overlap would shift the bomb sideways or move the plane, so
    // positions are checked on both, besides the plane's empty log.
    EXPECT_NEAR(bomb.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(bomb.transform().position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(bomb.transform().position().y, 0.3f, 0.05f); // on the ground
    EXPECT_NEAR(plane.transform().position().y, 10.0f, 1e-3f);
    EXPECT_TRUE(planeLog.collisions.empty());
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"Bomb"});

    // Told while the two already touch: they part from the next step on.
    Rigidbody& box = bodyWithBox("Box", glm::vec3(3, 0.5f, 0));
    Rigidbody& rider = bodyWithBox("Rider", glm::vec3(3, 1.5f, 0));
    steps(30);
    // First proof that the box carries the rider; otherwise the fall afterwards would show
    // nothing.
    EXPECT_GT(rider.transform().position().y, 1.4f);
    rider.ignoreCollisionWith(box);
    steps(30);
    // With the box ignored, the rider drops 1 m to the ground, where its middle is at 0.5. That
    // takes about 0.45 s, and 30 steps give 0.6 s.
    EXPECT_LT(rider.transform().position().y, 1.0f);
}

// A bullet covers about 8 m in a step: without the swept test it jumps a 1.5 m barrel.
TEST_F(PhysicsTest, ContinuousCollisionStopsAFastBodyAtAThinOne) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        const float z = continuous ? 100.0f : 0.0f;
        SceneObject& wall = staticBox("Barrel", glm::vec3(0, 50, z + 20), glm::vec3(1.5f, 1.5f, 1.5f));
        auto& wallLog = wall.addComponent<ContactLog>();
        Rigidbody& bullet = ball("Bullet", glm::vec3(0, 50, z), 0.3f);
        bullet.useGravity = false;
        bullet.continuousCollision = continuous;
        bullet.mass = 0.05f;
        steps(1);
        // 430 * 0.02 = 8.6 m per step. Without the sweep the bullet stands at 8.6, 17.2 and 25.8,
        // never within the barrel's 19.25 to 20.75, so no step sees an overlap.
        bullet.setVelocity({0, 0, 430});
        steps(10);
        EXPECT_EQ(!wallLog.collisions.empty(), continuous);
        // The barrel's centre divides the two outcomes: a stopped bullet stays in front of it, one
        // that jumped is far behind.
        EXPECT_EQ(bullet.transform().position().z < z + 20, continuous) << "stopped at the barrel";
    }
}

TEST_F(PhysicsTest, TypesAreRegisteredWithTheirFields) {
    const TypeInfo* body = Registry::instance().find("Rigidbody");
    ASSERT_TRUE(body);
    // Fields are looked up by their text names, so renaming one in the registration still compiles
    // and is caught here.
    for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"})
        EXPECT_TRUE(body->field(f)) << f;
    const TypeInfo* box = Registry::instance().find("BoxCollider");
    ASSERT_TRUE(box);
    // Tells whether the registry knows the base type, which code that asks for a Collider by type
    // depends on.
    EXPECT_TRUE(box->isA(*Registry::instance().find("Collider")));
    for (const char* f : {"isTrigger", "center", "size"})
        EXPECT_TRUE(box->field(f)) << f;
    EXPECT_TRUE(Registry::instance().find("CapsuleCollider")->field("direction"));
    EXPECT_TRUE(Registry::instance().find("TerrainCollider")->field("heights"));
}

} // namespace
