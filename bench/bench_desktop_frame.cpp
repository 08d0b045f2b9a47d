// The desktop frame at 1280×720 with Level1 loaded: CPU time of one engine frame plus the render
// submission (what the host does each frame, without waiting for the GPU: read the CPU column, the
// main thread's time), against the same engine frame alone. Budget: under 4 ms of CPU per frame for game and
// render submission. Needs a display (run under xvfb-run); without one the benchmarks skip with a message.

#include "game/GameTypes.h"
#include "host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#if SKYTURN_HAVE_DESKTOP
#include "host/desktop/DesktopHost.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/RenderTarget.h"
#include "host/desktop/SceneRenderer.h"
#include "host/desktop/UiRenderer.h"

#include <epoxy/gl.h>
#endif

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// mission 0: no store, the scene's own start (mission 1); otherwise that mission stored in a
// throw-away data folder (mission 6: the night, its street lights on).
std::unique_ptr<platform::Engine> level1(int mission = 0) {
    game::registerAllTypes();
    platform::Engine::Options options;
    options.contentDir = SKYTURN_CONTENT_DIR;
    options.extraSoundDirs.push_back(SKYTURN_GENERATED_SOUNDS_DIR);
    auto engine = std::make_unique<platform::Engine>(options);
    engine->setScreenSize(kWidth, kHeight);
    if (mission > 0) {
        const auto data =
            std::filesystem::temp_directory_path() / ("skyturn-bench-desktop-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        platform::SettingsStore::OpenResult opened{};
        std::string message;
        auto store = platform::SettingsStore::open(data, opened, message);
        if (!store)
            throw std::runtime_error("no store: " + message);
        store->setInt(progression::kCurrentMission, mission);
        engine->setStore(std::move(store));
    }
    std::vector<std::string> errors;
    if (!engine->loadSceneNow("Level1", errors))
        throw std::runtime_error("Level1 does not load: " + (errors.empty() ? std::string() : errors[0]));
    // Past start-up, into the battle's first states.
    for (int i = 0; i < 60; ++i)
        engine->frame(host::HeadlessHost::kFrameSeconds);
    return engine;
}

void BM_Level1FrameHeadless(benchmark::State& state) {
    auto engine = level1();
    for (auto _ : state)
        engine->frame(host::HeadlessHost::kFrameSeconds);
}
BENCHMARK(BM_Level1FrameHeadless)->Unit(benchmark::kMicrosecond);

#if SKYTURN_HAVE_DESKTOP
void BM_Level1FrameDesktop(benchmark::State& state) {
    std::string why;
    if (!host::DesktopHost::displayAvailable(why)) {
        state.SkipWithError(("no display, nothing drawn: " + why).c_str());
        return;
    }
    auto window = host::GlWindow::open("skyturn bench", kWidth, kHeight, SDL_WINDOW_HIDDEN, why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    // 0: the whole frame; 1: without the interface; 2: without the 3D pass; 3: the 3D pass of
    // mission 6's night.
    const int part = static_cast<int>(state.range(0));
    auto engine = level1(part == 3 ? 6 : 0);
    host::SceneRenderer renderer(SKYTURN_CONTENT_DIR);
    host::UiRenderer ui;
    host::RenderTarget target;
    if (!renderer.init(why) || !ui.init(why) || !target.resize(kWidth, kHeight, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto frame = [&] {
        engine->frame(host::HeadlessHost::kFrameSeconds);
        target.bind();
        if (part != 2)
            renderer.render(*engine, kWidth, kHeight);
        if (part != 1 && part != 3)
            ui.draw(engine->scene(), kWidth, kHeight);
    };
    frame(); // uploads meshes and terrain once, outside the timing
    glFinish();
    for (auto _ : state) {
        frame();
        // The GPU's work is not ours to count: wait for it with the clock stopped.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["meshDraws"] = renderer.stats().meshDraws;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["fallbackBoxes"] = renderer.stats().fallbackBoxes;
    state.counters["pointLights"] = renderer.stats().pointLights;
}
// The CPU column is this thread's time: the game and the submission, not a driver's worker threads.
BENCHMARK(BM_Level1FrameDesktop)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("part")
    ->Unit(benchmark::kMicrosecond);
#endif

} // namespace
