// The runway's running lights (the light wave, the dark wave half a second behind, every 5 s) and
// the trigger relay (one-shot, cooldowns, enter and leave apart), on small scenes of their own.

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "units/TriggerEventRelay.h"
#include "units/UnitTypes.h"
#include "units/VzletkaLightsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Ref;
using platform::SceneObject;

namespace {

constexpr double kStep = 0.01; // frames this short time the lamps to a hundredth of a second

// A row of lamps, each with its dark "Point Light" child.
std::vector<Ref<SceneObject>> lampRow(platform::Scene& scene, const std::string& side, int count) {
    std::vector<Ref<SceneObject>> row;
    for (int i = 0; i < count; ++i) {
        SceneObject& lamp = scene.createObject(side + std::to_string(i));
        SceneObject& light = scene.createObject("Point Light");
        light.transform().setParent(&lamp.transform(), false);
        light.setActive(false);
        row.emplace_back(&lamp);
    }
    return row;
}

bool lit(const Ref<SceneObject>& lamp) {
    return lamp->transform().find("Point Light")->object().activeSelf();
}

// Game time from now until the lamp's light is in that state (or -1 after `limit` seconds).
double secondsUntil(testing_support::TestWorld& w, const Ref<SceneObject>& lamp, bool on, double limit = 6) {
    for (double t = 0; t < limit; t += kStep) {
        if (lit(lamp) == on)
            return t;
        w.engine->frame(kStep);
    }
    return -1;
}

TEST(RunwayLights, LightRunsAlongBothRowsAndTheDarkFollowsHalfASecondBehindEveryFiveSeconds) {
    units::registerUnitTypes();
    testing_support::TestWorld w;
    SceneObject& manager = w.scene().createObject("VzletkaLights");
    manager.setActive(false); // its fields are set before it starts, as a scene file does
    auto& lights = manager.addComponent<units::VzletkaLightsManager>();
    lights.RightLights = lampRow(w.scene(), "right", 10);
    lights.LeftLights = lampRow(w.scene(), "left", 10);
    lights.LeftLights[4].reset(); // a lamp missing from the row stops nothing
    manager.setActive(true);

    w.engine->frame(kStep); // starts: the first lamps light at once
    EXPECT_TRUE(lit(lights.RightLights[0]));
    EXPECT_TRUE(lit(lights.LeftLights[0]));
    EXPECT_FALSE(lit(lights.RightLights[1]));
    // The last lamp of ten lights 0.45 s after the first, the first goes dark 0.5 s after it lit.
    EXPECT_NEAR(secondsUntil(w, lights.RightLights[9], true), 0.45, 0.015);
    EXPECT_TRUE(lit(lights.LeftLights[9]));
    EXPECT_NEAR(secondsUntil(w, lights.RightLights[0], false), 0.05, 0.015);
    EXPECT_NEAR(secondsUntil(w, lights.RightLights[9], false), 0.45, 0.015);
    EXPECT_FALSE(lit(lights.LeftLights[9]));
    // Dark until the next run, 5 s after the first.
    EXPECT_NEAR(secondsUntil(w, lights.LeftLights[0], true), 4.05, 0.02);
    EXPECT_TRUE(lit(lights.RightLights[0]));

    // Switched off with its object, the runway stays as it is: no more runs.
    manager.setActive(false);
    const auto states = [&] {
        std::vector<bool> out;
        for (const auto* row : {&lights.RightLights, &lights.LeftLights})
            for (const Ref<SceneObject>& lamp : *row)
                out.push_back(lamp && lit(lamp));
        return out;
    };
    const std::vector<bool> before = states();
    for (int i = 0; i < 1100; ++i) {
        w.engine->frame(kStep);
        ASSERT_EQ(states(), before) << "at " << i * kStep << " s";
    }
}

// Counts the relay's raises through operations bound in the scene, as a content file binds them.
struct Counter : platform::Component {
    static constexpr const char* typeName = "RelayTestCounter";
    static void reflect(platform::TypeBuilder<Counter>& t) {
        t.op("entered", &Counter::entered).op("left", &Counter::left);
    }
    int enters = 0, exits = 0;
    void entered() { ++enters; }
    void left() { ++exits; }
};

struct RelayCase {
    const char* name;
    bool enterOneShot;
    float enterCooldown;
    bool exitOneShot;
    float exitCooldown;
    std::vector<double> passes; // seconds between passes through the volume
    int enters, exits;
};

TEST(TriggerEventRelay, OneShotAndCooldownsGateEachDirectionOnItsOwn) {
    units::registerUnitTypes();
    static const bool counterAdded = (platform::Registry::instance().add<Counter>(), true);
    (void)counterAdded;
    const RelayCase cases[] = {
        {"no limits: every pass raises both", false, 0, false, 0, {0, 1, 1}, 3, 3},
        {"enter one-shot: once, leaving still every time", true, 0, false, 0, {0, 1, 1}, 1, 3},
        {"2 s cooldown: passes 1 s apart raise once", false, 2, false, 2, {0, 1}, 1, 1},
        {"2 s cooldown: a pass 2.5 s later raises again", false, 2, false, 2, {0, 2.5}, 2, 2},
        {"a long first cooldown does not hold back the first raise", false, 100, false, 100, {0, 1}, 1, 1},
        {"both one-shot", true, 0, true, 0, {0, 3, 3}, 1, 1},
    };
    for (const RelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        SceneObject& gate = w.scene().createObject("Gate");
        gate.setActive(false);
        auto& box = gate.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        box.setSize(glm::vec3(4));
        auto& counter = gate.addComponent<Counter>();
        auto& relay = gate.addComponent<units::TriggerEventRelay>();
        relay.enterIsOneShot = c.enterOneShot;
        relay.enterEventCooldown = c.enterCooldown;
        relay.exitIsOneShot = c.exitOneShot;
        relay.exitEventCooldown = c.exitCooldown;
        relay.onEnterEvent = {{Ref<platform::Component>(&counter), "entered"}};
        relay.onExitEvent = {{Ref<platform::Component>(&counter), "left"}};
        gate.setActive(true);

        SceneObject& plane = w.scene().createObject("PlayerPlane1");
        plane.transform().setPosition({0, 0, -20});
        plane.addComponent<platform::SphereCollider>().setRadius(0.5f);
        auto& body = plane.addComponent<platform::Rigidbody>();
        body.isKinematic = true;
        w.run(0.1);
        for (double pause : c.passes) {
            w.run(pause);
            // In for a few frames, then out: one entry and one leaving.
            body.movePosition({0, 0, 0});
            w.run(0.1);
            body.movePosition({0, 0, -20});
            w.run(0.1);
        }
        EXPECT_EQ(counter.enters, c.enters);
        EXPECT_EQ(counter.exits, c.exits);
    }
}

} // namespace
