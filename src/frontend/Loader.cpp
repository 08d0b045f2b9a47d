#include "frontend/Loader.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

#include <cmath>
#include <spdlog/spdlog.h>
#include <utility>

namespace frontend {

namespace {
constexpr std::size_t kKeptRecords = 8;   // loads remembered for the report
constexpr std::size_t kKeptValues = 1000; // values remembered per load (a stuck load stops growing)
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kMenuScene = "Intro";
} // namespace

std::string_view Loader::sceneName(Scene scene) {
    switch (scene) {
    case Scene::GameScene:
        return "GameScene";
    case Scene::Loading:
        return "Loading";
    case Scene::Intro:
        return "Intro";
    case Scene::Level1:
        return "Level1";
    case Scene::Prelude:
        return "Prelude";
    }
    return "";
}

void Loader::Load(platform::Engine& engine, Scene scene) {
    onLoaderCallback = [scene](platform::Engine& e) {
        platform::SceneObject& holder = e.scene().createObject("Loading Game Object");
        auto& runner = holder.addComponent<LoadingRunner>();
        runner.startRoutine(LoadSceneAsync(e, scene));
    };
    // A Load that replaces one the loading scene has not begun yet replaces its record too.
    if (!records_.empty() && !records_.back().started)
        records_.pop_back();
    if (records_.size() == kKeptRecords)
        records_.erase(records_.begin());
    records_.push_back({std::string(sceneName(scene)), false, {}});
    engine.loadScene(kLoadingScene);
}

float Loader::GetLoadingProgress() {
    return loadingAsyncOperation ? loadingAsyncOperation->progress : 1.0f;
}

void Loader::LoaderCallback(platform::Engine& engine) {
    if (!onLoaderCallback)
        return;
    // Cleared before it runs, so work it leaves behind cannot run twice.
    auto work = std::exchange(onLoaderCallback, {});
    work(engine);
}

platform::Routine Loader::LoadSceneAsync(platform::Engine& engine, Scene scene) {
    co_await platform::nextFrame(); // the loading scene is drawn once before the work begins
    const std::string name(sceneName(scene));
    auto load = engine.loadSceneAsync(name);
    loadingAsyncOperation = load;
    if (!records_.empty())
        records_.back().started = true;
    while (!load->isDone)
        co_await platform::nextFrame();
    if (load->failed) {
        // Staying here would leave the player on a bar that never fills.
        spdlog::error("LOADER: scene '{}' could not be loaded; back to the main menu", name);
        engine.loadScene(kMenuScene);
    }
}

void Loader::noteShownProgress(float value) {
    if (records_.empty() || !records_.back().started || records_.back().shown.size() >= kKeptValues)
        return;
    records_.back().shown.push_back(value);
}

nlohmann::json Loader::shownProgressReport() {
    nlohmann::json out = nlohmann::json::array();
    for (const LoadRecord& r : records_) {
        nlohmann::json shown = nlohmann::json::array();
        bool neverFalls = true;
        for (std::size_t i = 0; i < r.shown.size(); ++i) {
            shown.push_back(std::round(static_cast<double>(r.shown[i]) * 1000.0) / 1000.0);
            if (i > 0 && r.shown[i] < r.shown[i - 1])
                neverFalls = false;
        }
        out.push_back({{"target", r.target},
                       {"shown", shown},
                       {"startsBelowHalf", !r.shown.empty() && r.shown.front() < 0.5f},
                       {"neverFalls", neverFalls},
                       {"endsFull", !r.shown.empty() && r.shown.back() >= 1.0f}});
    }
    return out;
}

void Loader::reset() {
    onLoaderCallback = {};
    loadingAsyncOperation.reset();
    records_.clear();
}

} // namespace frontend
