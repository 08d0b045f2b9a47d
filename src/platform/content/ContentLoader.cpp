#include "platform/content/ContentLoader.h"

#include "platform/Engine.h"

namespace platform {

std::string LoadError::text() const {
    std::string s = file;
    if (!object.empty())
        s += ": object '" + object + "'";
    if (!key.empty())
        s += ": key '" + key + "'";
    return s + ": " + message;
}

ContentLoader::ContentLoader(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

ContentLoader::~ContentLoader() = default;

std::unique_ptr<ScenePlan> ContentLoader::planScene(std::string_view name, std::vector<LoadError>& errors) {
    errors.push_back({"scenes/" + std::string(name) + ".json", "", "", "scene files cannot be read yet"});
    return nullptr;
}

Ref<SceneObject> ContentLoader::prefab(std::string_view name, std::vector<LoadError>& errors) {
    errors.push_back({"prefabs/" + std::string(name) + ".json", "", "", "prefab files cannot be read yet"});
    return {};
}

} // namespace platform
