#pragma once
// The scene's engine-side steps: building dormant trees and waking them, the per-step callbacks and
// the destroy queue. The engine calls them as Scene's friend; the content loader and the engine's
// own tests and benchmarks come through here. Game code never includes this header (the include
// layer test refuses it); it has Scene's public lookups.

#include "platform/Scene.h"

namespace platform {

struct SceneInternals {
    static SceneObject& createDormantObject(Scene& scene, std::string name, Transform* parent = nullptr) {
        return scene.createDormantObject(std::move(name), parent);
    }
    static void wake(Scene& scene, SceneObject& root) { scene.wake(root); }
    static bool isDormant(const SceneObject& o) { return Scene::isDormant(o); }
    static void runPendingStarts(Scene& scene) { scene.runPendingStarts(); }
    static std::size_t processDestroyQueue(Scene& scene, double now) {
        return scene.processDestroyQueue(now);
    }
    static void clearAll(Scene& scene) { scene.clearAll(); }
};

} // namespace platform
