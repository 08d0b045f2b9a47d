// Reaching Level1 from the main menu: directly (the battle's own reload road) and through the
// loading scene with its bar, as the menu and the prelude do. The load through the loading scene
// is spread over frames so the bar keeps drawing; its total work should stay within the direct
// load plus one frame (16.7 ms). Each run ends with the battle's first frame (its start-up).
// Counters: frames from the request to the battle's first frame.

#include "frontend/Loader.h"
#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/AdSimulator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <unistd.h>

namespace {

struct MenuWorld {
    MenuWorld() {
        spdlog::set_level(spdlog::level::err);
        game::registerAllTypes();
        dir = std::filesystem::temp_directory_path() / ("skyturn-bench-loading-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        platform::Engine::Options options;
        options.contentDir = SKYTURN_CONTENT_DIR;
        options.extraSoundDirs.push_back(SKYTURN_GENERATED_SOUNDS_DIR);
        engine = std::make_unique<platform::Engine>(options);
        engine->device().setSystemLanguage("en");
        platform::SettingsStore::OpenResult opened{};
        std::string message;
        engine->setStore(platform::SettingsStore::open(dir, opened, message));
        engine->store()->setInt("currentMission", 1);
        services::installAdSimulator(*engine, {});
    }
    ~MenuWorld() {
        services::removeAdSimulator();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void openMenu() {
        std::vector<std::string> errors;
        if (!engine->loadSceneNow("Intro", errors))
            throw std::runtime_error("Intro does not load");
        engine->frame(1.0 / 60);
    }
    // Frames until Level1 is the scene, then its first frame.
    int framesToBattle() {
        int n = 0;
        do {
            engine->frame(1.0 / 60);
            ++n;
        } while (engine->activeSceneName() != "Level1" && n < 1000);
        if (n >= 1000)
            throw std::runtime_error("Level1 never came");
        engine->frame(1.0 / 60);
        return n + 1;
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;
};

// Times the road from the menu to the battle's first frame that `request` starts.
template <class Request> void timeToBattle(benchmark::State& state, Request request) {
    MenuWorld world;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.openMenu();
        state.ResumeTiming();
        request(*world.engine);
        frames = world.framesToBattle();
    }
    state.counters["frames"] = frames;
}

void BM_Level1Direct(benchmark::State& state) {
    timeToBattle(state, [](platform::Engine& engine) { engine.loadScene("Level1"); });
}
BENCHMARK(BM_Level1Direct)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Level1ThroughLoading(benchmark::State& state) {
    timeToBattle(state, [](platform::Engine& engine) {
        frontend::Loader::Load(engine, frontend::Loader::Scene::Level1);
    });
}
BENCHMARK(BM_Level1ThroughLoading)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
