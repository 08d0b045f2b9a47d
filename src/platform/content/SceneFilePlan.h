#pragma once
// The plan of one scene file, as the reader left it: builds in chunks, then wakes the roots.

#include "platform/content/ContentLoader.h"
#include "platform/content/TreeBuilder.h"

namespace platform {

class SceneFilePlan : public ScenePlan {
public:
    SceneFilePlan(std::string sceneName, ContentLoader& loader, std::shared_ptr<const ContentLibrary> library,
                  std::shared_ptr<const ObjectTree> tree);

    bool build(Scene& scene, std::size_t maxObjects) override;
    float progress() const override;
    void wake(Scene& scene) override;
    void discard(Scene& scene) override;

    std::size_t objectCount() const { return builder_.tree().nodes.size(); }

private:
    TreeBuilder builder_; // does the building
    bool woken_ = false;  // wake runs once
};

} // namespace platform
