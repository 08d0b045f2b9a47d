/*
 * Drives a TreeBuilder for one scene file. build may be called again and again with a budget, and
 * progress reads the builder's counters in between. wake finishes what is left and wakes the
 * roots; after that discard does nothing.
 */
#include "platform/content/SceneFilePlan.h"

#include "platform/Scene.h"
#include "platform/internal/SceneInternals.h"

#include <cstdint>

namespace platform {

SceneFilePlan::SceneFilePlan(std::string sceneName, ContentLoader& loader,
                             std::shared_ptr<const ContentLibrary> library,
                             std::shared_ptr<const ObjectTree> tree)
    : builder_(loader, std::move(library), std::move(tree)) {
    sceneName_ = std::move(sceneName);
}

bool SceneFilePlan::build(Scene& scene, std::size_t maxObjects) {
    return builder_.build(scene, maxObjects);
}

float SceneFilePlan::progress() const {
    const std::size_t total = builder_.workTotal();
    // Each object counts twice: with all of 4 created and 2 filled this is 6 / 8 = 0.75. An empty
    // tree counts as done.
    return total == 0 ? 1.0f : static_cast<float>(builder_.workDone()) / static_cast<float>(total);
}

void SceneFilePlan::wake(Scene& scene) {
    if (woken_)
        return;
    while (!builder_.build(scene, SIZE_MAX)) {
    }
    // Set before the first root wakes, so a wake or discard called from there does nothing.
    woken_ = true;
    const auto& nodes = builder_.tree().nodes;
    const auto& objects = builder_.objects();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent >= 0)
            continue;
        if (SceneObject* o = objects[i].get()) {
            o->setDontDestroyOnLoad(nodes[i].keepOnLoad);
            SceneInternals::wake(scene, *o);
        }
    }
}

void SceneFilePlan::discard(Scene& scene) {
    if (!woken_)
        builder_.discard(scene);
}

} // namespace platform
