/*
 * Turns the name of a scene into a plan to build, and the name of a prefab into a finished
 * template. Each read gets its own ContentReader, while parsed files are shared through the
 * document cache; reading errors go to the caller and nothing is built. Templates are kept by
 * name, so a later request skips the reading.
 */
#include "platform/content/ContentLoader.h"

#include "platform/Engine.h"
#include "platform/Printable.h"
#include "platform/content/ContentReader.h"
#include "platform/content/DocumentCache.h"
#include "platform/content/SceneFilePlan.h"
#include "platform/content/TreeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <spdlog/spdlog.h>

namespace platform {

std::string LoadError::text() const {
    // One line whatever the file holds: what comes from it is escaped and cut.
    constexpr std::size_t kPlaceBytes = 200, kMessageBytes = 2000;
    // Each part has its own limit, so a long object path cannot push the message out. A full line
    // reads: scenes/Level1.json: object 'Crate': key 'active': expected a boolean.
    std::string s = printable(file, kPlaceBytes);
    if (!object.empty())
        s += ": object '" + printable(object, kPlaceBytes) + "'";
    if (!key.empty())
        s += ": key '" + printable(key, kPlaceBytes) + "'";
    return s + ": " + printable(message, kMessageBytes);
}

ContentLoader::ContentLoader(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)),
      documents_(std::make_unique<DocumentCache>(contentDir_)) {}

// Defaulted here because the header only declares DocumentCache, and destroying the unique_ptr
// needs the complete type.
ContentLoader::~ContentLoader() = default;

std::unique_ptr<ScenePlan> ContentLoader::planScene(std::string_view name, std::vector<LoadError>& errors) {
    ContentReader reader(contentDir_, documents_.get());
    auto tree = std::make_shared<ObjectTree>();
    if (!reader.readScene(name, *tree)) {
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return nullptr;
    }
    // The library goes along with the tree because it holds the parsed documents the tree's values
    // point into.
    return std::make_unique<SceneFilePlan>(std::string(name), *this, reader.library(), std::move(tree));
}

Ref<SceneObject> ContentLoader::prefab(std::string_view name, std::vector<LoadError>& errors) {
    const std::string key(name);
    // An entry whose object has died reads empty; the prefab is then read and built again.
    if (auto it = templates_.find(key); it != templates_.end() && it->second)
        return it->second;
    ContentReader reader(contentDir_, documents_.get());
    // A prefab read on its own knows the layer names of the scene that runs.
    for (int layer = 1; layer < PhysicsWorld::kLayerCount; ++layer)
        if (const std::string& layerName = engine_.physics().layerName(layer); !layerName.empty())
            reader.addLayerName(layerName, layer);
    if (!reader.readPrefab(name)) {
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return {};
    }
    return prefabTemplate(key, reader.library());
}

Ref<SceneObject> ContentLoader::prefabTemplate(const std::string& name,
                                               const std::shared_ptr<const ContentLibrary>& library) {
    if (auto it = templates_.find(name); it != templates_.end() && it->second)
        return it->second;
    auto def = library->prefabs.find(name);
    if (def == library->prefabs.end() || !def->second || def->second->tree.nodes.empty()) {
        spdlog::error("CONTENT: prefab '{}' was not read before its template was asked for", name);
        return {};
    }
    std::shared_ptr<const PrefabDef> prefabDef = def->second;
    // This pointer aims at the tree but shares ownership of the whole definition, which keeps both
    // alive for the builder.
    TreeBuilder builder(*this, library, std::shared_ptr<const ObjectTree>(prefabDef, &prefabDef->tree));
    // Objects first and the template known before its fields are filled: a prefab may name itself
    // (or one that names it back) as a value.
    builder.create(engine_.assets(), SIZE_MAX);
    Ref<SceneObject> root = builder.objects().front();
    templates_[name] = root;
    builder.fill(SIZE_MAX);
    return root;
}

} // namespace platform
