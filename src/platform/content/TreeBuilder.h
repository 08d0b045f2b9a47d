#pragma once
// Builds an object tree into a scene: first every object (dormant, with its components, pose and
// flags), then, once all of them exist, every field value, so that references may point forward.
// Nothing runs until the owner wakes the roots.

#include "platform/content/ContentReader.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class ContentLoader;
class Scene;

class TreeBuilder {
public:
    TreeBuilder(ContentLoader& loader, std::shared_ptr<const ContentLibrary> library,
                std::shared_ptr<const ObjectTree> tree);

    // Each does up to `budget` objects (at least one) and returns how many it did.
    std::size_t create(Scene& scene, std::size_t budget);
    std::size_t fill(std::size_t budget); // only once every object is created
    // Both, in order: true when everything is created and filled.
    bool build(Scene& scene, std::size_t budget);

    bool finished() const { return filled_ == tree_->nodes.size(); }
    // Objects created plus objects filled, out of twice the objects.
    std::size_t workDone() const { return created_ + filled_; }
    std::size_t workTotal() const { return 2 * tree_->nodes.size(); }
    const ObjectTree& tree() const { return *tree_; }
    // Per node of the tree; empty until created.
    const std::vector<Ref<SceneObject>>& objects() const { return objects_; }
    // Destroys what was created and starts over.
    void discard(Scene& scene);

private:
    class BuildResolver;
    void createNode(Scene& scene, std::size_t node);
    void fillNode(std::size_t node, BuildResolver& resolver);

    ContentLoader& loader_;                         // builds the prefab templates that values name
    std::shared_ptr<const ContentLibrary> library_; // the documents the tree's values point into
    std::shared_ptr<const ObjectTree> tree_;        // what to build
    std::vector<Ref<SceneObject>> objects_;         // built object per node
    std::size_t created_ = 0;                       // nodes created, in tree order
    std::size_t filled_ = 0;                        // nodes whose fields are filled, in tree order
};

} // namespace platform
