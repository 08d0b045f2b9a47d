// Fifty mission ends in a row, each the whole road a failed mission takes: failure panel, its
// button, the mission-end advert on screen and closed early, the reload of Level1. Memory must stay
// flat and nothing of an earlier scene may outlive its reload.
// Counters: resident memory (MB) and live handles before the first and after the last reload.

#include "battle/Scene1Manager.h"
#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/store/SettingsStore.h"
#include "services/AdSimulator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kReloads = 50;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void frames(platform::Engine& engine, int n) {
    for (int i = 0; i < n; ++i)
        engine.frame(1.0 / 60);
}

// One failed mission, from 207 to the freshly loaded scene's first frames.
void failAndReload(platform::Engine& engine) {
    auto director = battle::Scene1Manager::find(engine.scene());
    if (!director)
        throw std::runtime_error("no director in Level1");
    director->gameStatus = battle::GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
    frames(engine, 3);
    director->setState_MISSION_UNIVERSAL_FAILED_End();
    frames(engine, 3);
    if (services::AdSimulator* sim = services::adSimulator(services::kGoogle))
        sim->closeCard();
    frames(engine, 2);
    if (director.alive())
        throw std::runtime_error("the scene did not reload");
    frames(engine, 30); // start-up and the new adverts' loads
}

void BM_FiftyMissionReloads(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    game::registerAllTypes();
    const auto dir =
        std::filesystem::temp_directory_path() / ("skyturn-bench-reload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    double before = 0, after = 0;
    std::size_t handlesBefore = 0, handlesAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::Engine::Options options;
        options.contentDir = SKYTURN_CONTENT_DIR;
        options.extraSoundDirs.push_back(SKYTURN_GENERATED_SOUNDS_DIR); // the synthesised sounds
        auto engine = std::make_unique<platform::Engine>(options);
        engine->device().setSystemLanguage("en");
        platform::SettingsStore::OpenResult opened{};
        std::string message;
        engine->setStore(platform::SettingsStore::open(dir, opened, message));
        services::AdSimulatorSettings ads;
        ads.initSeconds = 0.0;
        ads.loadSeconds = 0.05;
        services::installAdSimulator(*engine, ads);
        std::vector<std::string> errors;
        if (!engine->loadSceneNow("Level1", errors))
            throw std::runtime_error("Level1 does not load");
        frames(*engine, 30);
        // One reload first, so caches that fill once (clips, sounds, pictures) are not counted.
        failAndReload(*engine);
        before = residentMegabytes();
        handlesBefore = platform::detail::HandleTable::instance().liveCount();
        state.ResumeTiming();
        for (int i = 0; i < kReloads; ++i)
            failAndReload(*engine);
        state.PauseTiming();
        after = residentMegabytes();
        handlesAfter = platform::detail::HandleTable::instance().liveCount();
        services::removeAdSimulator();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = after;
    state.counters["handles_before"] = static_cast<double>(handlesBefore);
    state.counters["handles_after"] = static_cast<double>(handlesAfter);
}
BENCHMARK(BM_FiftyMissionReloads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
