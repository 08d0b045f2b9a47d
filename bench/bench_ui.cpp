// Cost of finding the top-most UI element under a point, and of building the draw list, on a
// canvas of 200 elements: 20 panels, each with three buttons carrying an icon and a label.

#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace platform;

constexpr int kPanels = 20;
constexpr int kButtonsPerPanel = 3;

struct BenchUi {
    std::unique_ptr<Engine> engine;
    int elements = 0;

    BenchUi() {
        game::registerAllTypes();
        Engine::Options options;
        options.contentDir = SKYTURN_CONTENT_DIR;
        engine = std::make_unique<Engine>(options);
        engine->setScreenSize(1280, 720);
        Scene& scene = engine->scene();
        SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Panels in a 5 x 4 grid over the left 80% of the screen; the right strip is empty.
        for (int p = 0; p < kPanels; ++p) {
            SceneObject& panel =
                element(scene, canvas, "panel",
                        {0.16f * static_cast<float>(p % 5), 0.25f * static_cast<float>(p / 5)},
                        {0.16f * static_cast<float>(p % 5 + 1), 0.25f * static_cast<float>(p / 5 + 1)});
            panel.addComponent<Image>();
            for (int b = 0; b < kButtonsPerPanel; ++b) {
                const float y0 = 0.05f + 0.3f * static_cast<float>(b);
                SceneObject& button = element(scene, panel, "button", {0.1f, y0}, {0.9f, y0 + 0.25f});
                button.addComponent<Image>();
                button.addComponent<Button>();
                element(scene, button, "icon", {0.0f, 0.0f}, {0.3f, 1.0f}).addComponent<Image>();
                element(scene, button, "label", {0.3f, 0.0f}, {1.0f, 1.0f}).addComponent<Text>().text =
                    "Купить";
            }
        }
    }

    SceneObject& element(Scene& scene, SceneObject& parent, const char* name, glm::vec2 anchorMin,
                         glm::vec2 anchorMax) {
        SceneObject& o = scene.createObject(name, &parent.transform());
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.sizeDelta = glm::vec2(0.0f);
        ++elements;
        return o;
    }
};

BenchUi& ui() {
    static BenchUi instance;
    return instance;
}

void hitTestAt(benchmark::State& state, glm::vec2 point, const char* expected) {
    BenchUi& b = ui();
    const Ref<SceneObject> probe = b.engine->ui().hitTest(point);
    const std::string got = probe ? probe->name() : "(none)";
    if (got != expected) {
        state.SkipWithError(("hit '" + got + "', expected '" + expected + "'").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(b.engine->ui().hitTest(point));
    state.counters["elements"] = b.elements;
}

// The icon of the last panel's top button: found among the first elements the walk meets.
void BM_HitTestTopMostPanel(benchmark::State& state) {
    const float panelX = 0.64f * 1280, panelW = 0.16f * 1280, panelY = 0.75f * 720, panelH = 0.25f * 720;
    hitTestAt(state, {panelX + panelW * (0.1f + 0.8f * 0.15f), panelY + panelH * 0.775f}, "icon");
}
BENCHMARK(BM_HitTestTopMostPanel);

// The first panel, below all the others in the walk order.
void BM_HitTestFirstPanel(benchmark::State& state) {
    hitTestAt(state, {0.08f * 1280, 0.25f * 720 * 0.02f}, "panel");
}
BENCHMARK(BM_HitTestFirstPanel);

// The empty strip: every element is looked at.
void BM_HitTestMiss(benchmark::State& state) {
    hitTestAt(state, {0.9f * 1280, 360}, "(none)");
}
BENCHMARK(BM_HitTestMiss);

void BM_VisibleElementsInDrawOrder(benchmark::State& state) {
    BenchUi& b = ui();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.engine->ui().visibleElementsInDrawOrder());
    state.counters["elements"] = b.elements;
}
BENCHMARK(BM_VisibleElementsInDrawOrder);

} // namespace
