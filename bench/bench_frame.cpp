// One engine frame over 1,000 objects, each with a component that works every physics step and one
// that works every frame, and no physics bodies: the cost of dispatching callbacks that every scene
// pays before any game logic. An engine micro-benchmark: the headless speed budget is measured on the
// real game by bench_game.

#include "game/GameTypes.h"
#include "host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace platform;

struct Climber : Component {
    static constexpr const char* typeName = "BenchClimber";
    static void reflect(TypeBuilder<Climber>& t) { t.field("climbRate", &Climber::climbRate); }
    float climbRate = 2.0f; // metres per second
    float altitude = 0.0f;  // metres
    void fixedUpdate() override { altitude += climbRate * engine().time().deltaTime; }
};

struct Turner : Component {
    static constexpr const char* typeName = "BenchTurner";
    static void reflect(TypeBuilder<Turner>& t) { t.field("turnRate", &Turner::turnRate); }
    float turnRate = 30.0f; // degrees per second
    float heading = 0.0f;   // degrees
    void update() override { heading += turnRate * engine().time().deltaTime; }
};

void BM_Frame(benchmark::State& state) {
    game::registerAllTypes();
    Registry::instance().add<Climber>();
    Registry::instance().add<Turner>();
    Engine::Options options;
    options.contentDir = SKYTURN_CONTENT_DIR;
    Engine engine(options);
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = engine.scene().createObject("Unit" + std::to_string(i));
        o.addComponent<Climber>();
        o.addComponent<Turner>();
    }
    engine.frame(host::HeadlessHost::kFrameSeconds); // starts run here, not in the first timed frame

    for (auto _ : state)
        engine.frame(host::HeadlessHost::kFrameSeconds);

    state.counters["simSecondsPerSecond"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * host::HeadlessHost::kFrameSeconds,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
