// The real game headless, as the budgets count it: Level1 started the way the game starts it (a store
// in a fresh data folder, the mission stored, the scene's own start-up), then
// - idle: no input for a fixed stretch of game time, missions 1, 3 and 5;
// - scripted: the mission 5 win played through the input-script path the integration run uses;
// - a reload of Level1 (every mission end does one) and a first load in a fresh engine.
// Counters: game seconds per wall second and per CPU second of the running thread (steadier on a busy
// machine) for the runs; wall and CPU milliseconds for the loads. Run with
// --benchmark_repetitions=5 (the default here) and read the medians.

#include "battle/BattleReport.h"
#include "game/GameTypes.h"
#include "host/GameSetup.h"
#include "host/HeadlessHost.h"
#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kRepetitions = 5;
constexpr double kIdleSeconds = 120.0; // game seconds of an idle run
constexpr double kWinSeconds = 300.0;  // the longest the scripted win may take

// A fresh data folder per run, so every run starts from the same store.
class DataDir {
public:
    DataDir() {
        static int runs = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("skyturn-bench-game-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataDir() { std::filesystem::remove_all(path_); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

host::Options battleOptions(int mission, std::uint64_t seed, const DataDir& data) {
    host::Options options;
    options.headless = true;
    options.scene = "Level1";
    options.mission = mission;
    options.seed = seed;
    options.language = "en";
    options.dataDir = data.path();
    options.contentDir = SKYTURN_CONTENT_DIR;
    options.logLevel = "warning";
    options.logFile = data.path() / "run.log";
    return options;
}

void startOrThrow(host::GameSetup& game, const host::Options& options) {
    if (game.start(options) != 0)
        throw std::runtime_error("the game did not start: " + game.error());
    game.engine().input().setMouseAsTouch(false);
}

// CPU seconds of this thread: on a busy machine the wall clock also counts time spent waiting for a core.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void setRate(benchmark::State& state, double gameSeconds, double cpuSeconds) {
    state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["gameSecondsPerCpuSecond"] = gameSeconds / cpuSeconds;
}

void BM_Idle(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    const auto frames = static_cast<std::uint64_t>(kIdleSeconds * host::HeadlessHost::kFramesPerSecond);
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataDir data;
        host::GameSetup game;
        startOrThrow(game, battleOptions(mission, 7, data));
        state.ResumeTiming();
        const double cpuStart = threadCpuSeconds();
        const host::RunStats stats = host::HeadlessHost(game.engine()).run(frames);
        cpuSeconds += threadCpuSeconds() - cpuStart;
        state.PauseTiming();
        gameSeconds += static_cast<double>(stats.frames) * host::HeadlessHost::kFrameSeconds;
        state.ResumeTiming();
    }
    setRate(state, gameSeconds, cpuSeconds);
}
BENCHMARK(BM_Idle)
    ->ArgName("mission")
    ->Arg(1)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseRealTime();

// The integration run's mission 5 win, up to the mission's end (the reload it asks for).
void BM_Mission5Win(benchmark::State& state) {
    const auto budget = static_cast<std::uint64_t>(kWinSeconds * host::HeadlessHost::kFramesPerSecond);
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataDir data;
        {
            // Bullets bought before the mission, as the integration run's store holds.
            platform::SettingsStore::OpenResult opened{};
            std::string message;
            auto store = platform::SettingsStore::open(data.path(), opened, message);
            if (!store)
                throw std::runtime_error("no store: " + message);
            store->setInt("playerBullets", 20);
            store->save();
        }
        host::GameSetup game;
        startOrThrow(game, battleOptions(5, 5, data));
        host::InputScript script;
        std::string error;
        if (!host::InputScript::load(SKYTURN_CONTENT_DIR "/../tests/integration/mission5_win.jsonl", script,
                                     error))
            throw std::runtime_error(error);
        host::HeadlessHost headless(game.engine());
        state.ResumeTiming();
        const double cpuStart = threadCpuSeconds();
        std::uint64_t frames = 0;
        // A second of game time at a time, so the run stops where the mission ends.
        while (frames < budget && battle::currentStateName(game.engine()) != "MISSION_RELOADING") {
            const host::RunStats stats = headless.run(host::HeadlessHost::kFramesPerSecond, &script);
            frames += stats.frames;
            if (!stats.error.empty())
                throw std::runtime_error(stats.error);
        }
        cpuSeconds += threadCpuSeconds() - cpuStart;
        state.PauseTiming();
        if (!script.pending().empty() || frames >= budget)
            throw std::runtime_error("the mission 5 win did not finish");
        gameSeconds += static_cast<double>(frames) * host::HeadlessHost::kFrameSeconds;
        state.ResumeTiming();
    }
    setRate(state, gameSeconds, cpuSeconds);
}
BENCHMARK(BM_Mission5Win)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseRealTime();

// Level1 loaded again over itself after a mission has started and run a while.
void BM_Level1Reload(benchmark::State& state) {
    DataDir data;
    host::GameSetup game;
    startOrThrow(game, battleOptions(1, 7, data));
    host::HeadlessHost headless(game.engine());
    headless.run(120);
    for (auto _ : state) {
        std::vector<std::string> errors;
        if (!game.engine().loadSceneNow("Level1", errors))
            throw std::runtime_error("Level1 does not reload");
        state.PauseTiming();
        headless.run(30); // the start-up runs, as after a mission end
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Level1Reload)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->UseRealTime();

// Level1 in an engine that has loaded nothing yet (with a store, as the game has), the mesh and
// material checks' process-wide caches emptied.
void BM_Level1FirstLoad(benchmark::State& state) {
    game::registerAllTypes();
    for (auto _ : state) {
        state.PauseTiming();
        DataDir data;
        platform::Engine::Options options;
        options.contentDir = SKYTURN_CONTENT_DIR;
        options.extraSoundDirs.push_back(SKYTURN_GENERATED_SOUNDS_DIR);
        auto engine = std::make_unique<platform::Engine>(options);
        engine->device().setSystemLanguage("en");
        platform::SettingsStore::OpenResult opened{};
        std::string message;
        engine->setStore(platform::SettingsStore::open(data.path(), opened, message));
        platform::MeshLibrary::of(options.contentDir).clear();
        platform::MaterialLibrary::of(options.contentDir).clear();
        state.ResumeTiming();
        std::vector<std::string> errors;
        if (!engine->loadSceneNow("Level1", errors))
            throw std::runtime_error("Level1 does not load");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Level1FirstLoad)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->UseRealTime();

} // namespace
