// Copying a small template tree and destroying the copy, with frames running: what spawning a plane
// or a shell costs. The template is five objects with reflected fields, one of them a reference
// inside the tree that the copy must re-point.

#include "game/GameTypes.h"
#include "host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/internal/SceneInternals.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace platform;

struct Part : Component {
    static constexpr const char* typeName = "BenchPart";
    static void reflect(TypeBuilder<Part>& t) {
        t.field("mass", &Part::mass)
            .field("label", &Part::label)
            .field("armour", &Part::armour)
            .field("rudder", &Part::rudder);
    }
    float mass = 1.0f;          // kilograms
    std::string label = "part"; // shown in debug lines
    int armour = 0;             // hit points
    Ref<SceneObject> rudder;    // inside the tree: the copy must point at its own rudder
};

void BM_InstantiateAndDestroy(benchmark::State& state) {
    game::registerAllTypes();
    Registry::instance().add<Part>();
    Engine::Options options;
    options.contentDir = SKYTURN_CONTENT_DIR;
    Engine engine(options);

    // The template lives in the asset scene, never woken, as a prefab does.
    Scene& assets = engine.assets();
    SceneObject& plane = platform::SceneInternals::createDormantObject(assets, "Plane");
    SceneObject& body = platform::SceneInternals::createDormantObject(assets, "Body", &plane.transform());
    SceneObject& wingL = platform::SceneInternals::createDormantObject(assets, "WingL", &body.transform());
    SceneObject& wingR = platform::SceneInternals::createDormantObject(assets, "WingR", &body.transform());
    SceneObject& rudder = platform::SceneInternals::createDormantObject(assets, "Rudder", &body.transform());
    for (SceneObject* o : {&plane, &body, &wingL, &wingR, &rudder}) {
        Part& p = o->addComponent<Part>();
        p.mass = 120.0f;
        p.label = o->name();
        p.armour = 3;
    }
    plane.getComponent<Part>()->rudder = Ref<SceneObject>(rudder);

    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        SceneObject& copy = engine.scene().instantiate(plane, glm::vec3(0.0f, 50.0f, 0.0f), level);
        benchmark::DoNotOptimize(copy.getComponent<Part>()->rudder.get());
        engine.scene().destroy(copy);
        engine.frame(host::HeadlessHost::kFrameSeconds);
    }
    state.counters["liveObjects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

} // namespace
