// Physics costs: one step of a settled pile of 300 bodies, and 1000 ray casts among 300 colliders.

#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace platform;

// Evenly spread points in [0, 1)², the same on every run.
glm::vec2 spread(int i) {
    const float a = std::fmod(0.5f + 0.6180339887f * static_cast<float>(i), 1.0f);
    const float b = std::fmod(0.5f + 0.7548776662f * static_cast<float>(i), 1.0f);
    return {a, b};
}

void BM_StepPileOf300Bodies(benchmark::State& state) {
    registerPlatformTypes();
    Engine engine({});
    Scene& scene = engine.scene();
    SceneObject& ground = scene.createObject("Ground");
    ground.transform().setPosition(glm::vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>().setSize(glm::vec3(40, 1, 40));
    // Boxes and balls dropped into a 6 m square heap.
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = scene.createObject("Body");
        const glm::vec2 p = spread(i) * 6.0f - 3.0f;
        o.transform().setPosition(glm::vec3(p.x, 1.0f + 0.4f * static_cast<float>(i), p.y));
        if (i % 2)
            o.addComponent<BoxCollider>().setSize(glm::vec3(0.8f));
        else
            o.addComponent<SphereCollider>().setRadius(0.4f);
        o.addComponent<Rigidbody>();
    }
    for (int i = 0; i < 400; ++i) // 8 s: the heap has landed
        engine.step();
    for (auto _ : state)
        engine.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepPileOf300Bodies)->Unit(benchmark::kMicrosecond);

void BM_1000RayCastsAmong300Colliders(benchmark::State& state) {
    registerPlatformTypes();
    Engine engine({});
    Scene& scene = engine.scene();
    // A town of 300 static blocks on a 20 x 15 grid, 4 m apart.
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = scene.createObject("Block");
        o.transform().setPosition(
            glm::vec3(4.0f * static_cast<float>(i % 20), 0, 4.0f * static_cast<float>(i / 20)));
        o.transform().setEulerAngles(glm::vec3(0, 17.0f * static_cast<float>(i), 0));
        o.addComponent<BoxCollider>().setSize(glm::vec3(1.0f + 0.01f * static_cast<float>(i % 100), 2, 1.5f));
    }
    engine.step();
    // Taps from above and shots across the town; about half hit something.
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec2 p = spread(i) * glm::vec2(80, 60);
        if (i % 4)
            rays.push_back({glm::vec3(p.x, 50, p.y), glm::vec3(0.1f, -1, 0.05f)});
        else
            rays.push_back({glm::vec3(-10, 0.5f, p.y), glm::vec3(1, 0, 0.1f * (spread(i).x - 0.5f))});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += engine.physics().raycast(r, 200.0f, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hitRate"] =
        static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000RayCastsAmong300Colliders)->Unit(benchmark::kMicrosecond);

} // namespace
