// A box falls onto the ground and says so: scene objects, components, physics and contacts.
//
//     build/examples/example_falling_box

#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <cstdio>

using namespace platform;

// A component: override only the callbacks you need.
struct Reporter : Component {
    static constexpr const char* typeName = "ExampleReporter";
    static void reflect(TypeBuilder<Reporter>&) {}
    bool landed = false;
    void onCollisionEnter(const Collision& c) override {
        landed = true;
        std::printf("%s landed on %s after %.2f s\n", name().c_str(), c.gameObject->name().c_str(),
                    engine().time().time);
    }
};

int main() {
    game::registerAllTypes();
    Registry::instance().add<Reporter>();
    Engine engine({});

    // The ground: a collider with no rigid body is static.
    SceneObject& ground = engine.scene().createObject("Ground");
    ground.addComponent<BoxCollider>().setSize({50, 1, 50});

    // The box: a rigid body with a collider, 10 m up.
    SceneObject& box = engine.scene().createObject("Box");
    box.transform().setPosition({0, 10, 0});
    box.addComponent<Rigidbody>();
    box.addComponent<BoxCollider>();
    Reporter& reporter = box.addComponent<Reporter>();

    // The headless host runs frames of 1/60 s; the engine runs a physics step every 0.02 s of them.
    for (int frame = 0; frame < 5 * 60; ++frame)
        engine.frame(1.0 / 60);
    // Resting on the ground's top face (y = 0.5) with its own half height below its centre.
    std::printf("after 5 s the box rests at y = %.2f\n", box.transform().position().y);
    return reporter.landed ? 0 : 1;
}
