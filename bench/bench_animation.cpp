// Cost of the animation pass of one frame: 100 animators, each playing a looping clip of six tracks
// on itself and its children (with one event per round), and a smoke effect of 1000 particles.

#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace platform;

// Receives the clip's event, as a unit's handler would.
struct BenchTick : Component {
    static constexpr const char* typeName = "BenchTick";
    // The name "tick" is the link to the clip: the event in kClip carries the same string as its
    // op, so renaming one side alone breaks the match.
    static void reflect(TypeBuilder<BenchTick>& t) { t.op("tick", &BenchTick::tick); }
    void tick() { ++ticks; }
    int ticks = 0; // events received
};

// Track paths are object names below the animated unit, so they must agree with the children
// BM_AnimatorsUpdate creates. The propeller keys advance 120 degrees every half second, with a
// full turn written as 0: 0, 120, 240, 0, 120. The unit's own rotation ends at 180 but starts at
// 0, so it jumps when the clip loops.
constexpr const char* kClip = R"({
  "length": 2.0, "loop": true,
  "tracks": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [5, 0, 2]}, {"t": 2, "v": [0, 0, 0]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}, {"t": 2, "v": [0, 180, 0]}]},
    {"path": "propeller", "property": "rotation",
     "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0, 120]}, {"t": 1, "v": [0, 0, 240]},
              {"t": 1.5, "v": [0, 0, 0]}, {"t": 2, "v": [0, 0, 120]}]},
    {"path": "Body/Wheel", "property": "scale", "interpolation": "smooth",
     "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [1.2, 1.2, 1.2]}, {"t": 2, "v": [1, 1, 1]}]},
    {"path": "Body", "property": "position", "interpolation": "smooth",
     "keys": [{"t": 0, "v": [0, 1, 0]}, {"t": 0.7, "v": [0, 1.3, 0]}, {"t": 1.4, "v": [0, 0.8, 0]}, {"t": 2, "v": [0, 1, 0]}]},
    {"path": "Body/Lamp", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 1, "v": false}]}
  ],
  "events": [{"t": 1.0, "op": "tick"}]
})";

// An engine whose content folder holds the clip, removed afterwards.
struct Rig {
    Rig() {
        registerPlatformTypes();
        Registry::instance().add<BenchTick>();
        std::filesystem::create_directories(dir / "clips");
        // The temporary stream closes at the end of this statement, so the clip is fully on disk
        // before the engine is built.
        std::ofstream(dir / "clips" / "unit_patrol.json") << kClip;
        Engine::Options options;
        options.contentDir = dir;
        engine = std::make_unique<Engine>(options);
    }
    ~Rig() {
        // The engine goes first, while its content folder still exists. The error_code overload
        // then keeps a failed removal from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The process id keeps parallel runs apart. Rigs within one process share the path, so they
    // must not overlap in time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyturn-bench-animation-" + std::to_string(getpid()));
    std::unique_ptr<Engine> engine;
};

void BM_AnimatorsUpdate(benchmark::State& state) {
    Rig rig;
    Scene& scene = rig.engine->scene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& unit = scene.createObject("Unit" + std::to_string(i));
        scene.createObject("propeller", &unit.transform());
        SceneObject& body = scene.createObject("Body", &unit.transform());
        // Wheel and Lamp hang under Body, not under the unit, which gives the paths "Body/Wheel"
        // and "Body/Lamp".
        scene.createObject("Wheel", &body.transform());
        scene.createObject("Lamp", &body.transform());
        unit.addComponent<BenchTick>();
        auto& animator = unit.addComponent<Animator>();
        AnimatorState patrol;
        patrol.name = "Patrol";
        // Matches the stem of the file Rig writes into the clips folder.
        patrol.clip = "unit_patrol";
        animator.states = {patrol};
        animator.defaultState = "Patrol";
        // Spread the units over the clip so events and the lamp switch fall on different frames.
        animator.play("Patrol", 0, static_cast<float>(i) / static_cast<float>(count));
    }
    AnimationSystem& animation = rig.engine->animation();
    // At normal speed the 2-second clip takes 120 of these steps per round, so 100 units raise
    // about 100 / 120 = 0.83 events per update on average.
    for (auto _ : state)
        animation.update(1.0f / 60.0f);
    // Counts one item per animator per update, so the reported rate stays comparable if the
    // argument changes.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ParticleEffectSimulate(benchmark::State& state) {
    Rig rig;
    SceneObject& o = rig.engine->scene().createObject("Smoke");
    auto& fx = o.addComponent<ParticleEffect>();
    // 600 particles a second living 2 seconds would settle at 1200, above the limit of 1000, so
    // the limit decides the population. Lowering rate or lifetime below that product would shrink
    // the measured load.
    fx.rate = 600;
    fx.lifetime = 2.0f;
    fx.maxParticles = 1000;
    fx.gravity = 1.0f;
    fx.shapeRadius = 2.0f;
    // 240 steps are 4 seconds, twice the lifetime, so the timed loop starts with old particles
    // already expiring and new ones replacing them.
    for (int i = 0; i < 240; ++i) // fill up to the cap
        fx.simulate(1.0f / 60.0f);
    for (auto _ : state) {
        fx.simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(fx.particles().data());
    }
    // Reports the population after the last step, which shows whether the run really worked at the
    // limit.
    state.counters["particles"] = static_cast<double>(fx.particles().size());
}
BENCHMARK(BM_ParticleEffectSimulate)->Unit(benchmark::kMicrosecond);

} // namespace
