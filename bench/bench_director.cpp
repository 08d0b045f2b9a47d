// The director's dispatch with the whole battle scene loaded: one physics step of Level1 (every
// component's fixedUpdate, the physics world, contacts) and the director's own step alone (state
// handler plus the mission clock and its label). Also the load of Level1 itself.

#include "battle/Scene1Manager.h"
#include "game/GameTypes.h"
#include "platform/Engine.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

std::unique_ptr<platform::Engine> level1() {
    game::registerAllTypes();
    platform::Engine::Options options;
    options.contentDir = SKYTURN_CONTENT_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    std::vector<std::string> errors;
    if (!engine->loadSceneNow("Level1", errors))
        throw std::runtime_error("Level1 does not load");
    // Past start-up and the first states, into a waiting state as most steps of a battle are.
    for (int i = 0; i < 10; ++i)
        engine->frame(1.0 / 60);
    return engine;
}

void BM_Level1PhysicsStep(benchmark::State& state) {
    auto engine = level1();
    for (auto _ : state)
        engine->step();
    state.counters["objects"] = static_cast<double>(engine->scene().objectCount());
}
BENCHMARK(BM_Level1PhysicsStep);

void BM_DirectorStep(benchmark::State& state) {
    auto engine = level1();
    battle::Scene1Manager* director = battle::Scene1Manager::find(engine->scene()).get();
    for (auto _ : state)
        director->fixedUpdate();
}
BENCHMARK(BM_DirectorStep);

void BM_LoadLevel1(benchmark::State& state) {
    auto engine = level1();
    std::vector<std::string> errors;
    for (auto _ : state)
        engine->loadSceneNow("Level1", errors);
    benchmark::DoNotOptimize(errors);
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

} // namespace
