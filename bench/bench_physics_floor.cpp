// The battle's physics against its floor: Level1 started for missions 1, 3 and 5 the way the game
// starts it (a store holding the mission, the headless host's set-up) and left idle until its start-up
// is over (mission 5's far-side bodies come at 6 s, its second barrier pole settles by 21 s), then in
// the same process (a) whole engine frames of 1/60 s and (b) a bare Bullet world holding copies of
// the same bodies, shapes, drag and triggers, copied as the frames begin (poses, velocities and who
// sleeps included) and stepped as often as the world, each time right after the frame that stepped
// it: both then run among the rest of the game's work, with the caches it leaves. Each step of either
// is timed on its own, so both carry the same clock reads.
// Counters, game seconds per wall second: `frame` (whole frames), `physics` (the physics steps inside
// those frames), `bare` (the copy); `frameOverBare` and `physicsOverBare` are the ratios of wall time;
// `worldBodies` and `asleep` are the game's bodies and how many sleep, `bodies` and `bareAsleep` the
// copy's.

#include "host/CommandLine.h"
#include "host/GameSetup.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BulletFloor.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr double kFrame = 1.0 / 60; // s: one headless frame
constexpr double kWarmUp = 25.0;    // game s before measuring: start-up done, the mission idles
constexpr double kMeasured = 60.0;  // game s measured, both worlds
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Level1IdleAgainstBareBullet(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("skyturn-bench-floor-" + std::to_string(getpid()) + "-" + std::to_string(mission));
    std::filesystem::remove_all(dir);
    for (auto _ : state) {
        // As `skyturn --headless --mission N` starts it, with a fixed date and seed.
        const host::CommandLine line = host::parseCommandLine(
            {"--headless", "--mission", std::to_string(mission), "--data-dir", dir.string(), "--lang", "en",
             "--today", "2026-03-01", "--seed", "7", "--log-level", "error"});
        if (line.action != host::CommandAction::Run)
            throw std::runtime_error(line.text);
        host::GameSetup setup;
        if (setup.start(line.options) != 0)
            throw std::runtime_error("the game does not start: " + setup.error());
        platform::Engine& engine = setup.engine();
        engine.setProfiling(true); // the physics counter reads the step's own stopwatch
        const int frames = static_cast<int>(kMeasured / kFrame + 0.5);
        for (int i = 0; i < static_cast<int>(kWarmUp / kFrame); ++i)
            engine.frame(kFrame);
        // The copy shares the world's shapes: the idle mission must keep its colliders meanwhile.
        platform::BulletFloor floor(engine.physics());
        const std::size_t colliders = engine.physics().colliderCount();

        double physics = 0, full = 0, bare = 0;
        for (int i = 0; i < frames; ++i) {
            const Clock::time_point frameStart = Clock::now();
            engine.frame(kFrame);
            full += secondsSince(frameStart);
            physics += engine.profile().physics;
            for (int s = 0; s < engine.profile().physicsSteps; ++s) {
                const Clock::time_point stepStart = Clock::now();
                floor.step(platform::Time::kFixedDeltaTime);
                bare += secondsSince(stepStart);
            }
        }
        if (engine.physics().colliderCount() != colliders) {
            state.SkipWithError("colliders came or went while the mission idled");
            break;
        }

        state.SetIterationTime(full);
        state.counters["frame"] = kMeasured / full;
        state.counters["physics"] = kMeasured / physics;
        state.counters["bare"] = kMeasured / bare;
        state.counters["frameOverBare"] = full / bare;
        state.counters["physicsOverBare"] = physics / bare;
        state.counters["bodies"] = static_cast<double>(floor.bodyCount());
        state.counters["worldBodies"] = static_cast<double>(engine.physics().bodyCount());
        state.counters["bareAsleep"] = static_cast<double>(floor.sleepingCount());
        double asleep = 0;
        for (const platform::Rigidbody* rb : engine.scene().findObjectsOfType<platform::Rigidbody>())
            asleep += rb->isSleeping() ? 1 : 0;
        state.counters["asleep"] = asleep;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level1IdleAgainstBareBullet)
    ->ArgName("mission")
    ->Arg(1)
    ->Arg(3)
    ->Arg(5)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
