// Cost of the camera brain per frame and of the screen/world conversions taps and markers use.
#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/camera/CameraSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

struct CameraRig {
    // Builds the scene but does not resolve the cameras; the benchmarks that convert points must
    // do that themselves first.
    CameraRig() {
        registerPlatformTypes();
        Engine::Options options;
        engine = std::make_unique<Engine>(options);
        SceneObject& cam = engine->scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        main = &cam.addComponent<Camera>();
        // Shots like a battle's: each follows and watches a plane of its own.
        for (int i = 0; i < 8; ++i) {
            SceneObject& plane = engine->scene().createObject("Plane" + std::to_string(i));
            // The planes stand in a row, plane 7 at (70, 20, 35), and nothing moves them
            // afterwards, so the shots have steady targets.
            plane.transform().setPosition({i * 10.0f, 20.0f, i * 5.0f});
            SceneObject& shot = engine->scene().createObject("Shot" + std::to_string(i));
            auto& v = shot.addComponent<VirtualCamera>();
            v.follow = plane;
            v.lookAt = plane;
            // The planes are never turned, so their local axes match the world's: shot 2 aims for
            // (20, 20, 10) + (0, 3, -8) = (20, 23, 2).
            v.followOffset = {0, 3, -8};
            v.bindingMode = CameraBinding::TargetLocal;
            v.damping = 0.2f;
        }
    }
    std::unique_ptr<Engine> engine;
    // Valid only while engine lives, since the scene holds the object.
    Camera* main = nullptr; // owned by its object
};

void BM_ResolveEightShots(benchmark::State& state) {
    CameraRig rig;
    for (auto _ : state)
        rig.engine->cameras().resolve(1.0f / 60.0f);
    benchmark::DoNotOptimize(rig.main->transform().position());
}
BENCHMARK(BM_ResolveEightShots);

void BM_ScreenPointToRay(benchmark::State& state) {
    CameraRig rig;
    // One resolve before the clock starts, so the loop times the conversion alone.
    rig.engine->cameras().resolve(1.0f / 60.0f);
    float x = 0;
    for (auto _ : state) {
        Ray r = rig.main->screenPointToRay({x, 360.0f});
        benchmark::DoNotOptimize(r);
        // Sweeps x from 0 to 1281 and back to 0, so the input differs from one call to the next.
        x = x > 1280.0f ? 0.0f : x + 1.0f;
    }
}
BENCHMARK(BM_ScreenPointToRay);

void BM_WorldToScreenPoint(benchmark::State& state) {
    CameraRig rig;
    rig.engine->cameras().resolve(1.0f / 60.0f);
    float z = 0;
    for (auto _ : state) {
        glm::vec3 s = rig.main->worldToScreenPoint({10.0f, 5.0f, z});
        benchmark::DoNotOptimize(s);
        // Depth runs from 0 to 501 in whole steps, then restarts, so the projected point keeps
        // changing.
        z = z > 500.0f ? 0.0f : z + 1.0f;
    }
}
BENCHMARK(BM_WorldToScreenPoint);

} // namespace
