#pragma once
// Scene and prefab files: read, validate as a whole, then build. A file with any problem builds
// nothing; every problem is reported with the file, the object and the key.

#include "platform/Object.h"
#include "platform/content/LoadError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class DocumentCache;
class Engine;
class Scene;
class SceneObject;
struct ContentLibrary;
struct TypeInfo;

// A scene read and validated, ready to build (at once or a few objects per frame).
class ScenePlan {
public:
    virtual ~ScenePlan() = default;
    const std::string& sceneName() const { return sceneName_; }
    // Builds up to maxObjects more objects into the scene, dormant; true when all are built.
    virtual bool build(Scene& scene, std::size_t maxObjects) = 0;
    // Share of the objects built, 0 to 1.
    virtual float progress() const = 0;
    // Wakes everything built (awake, onEnable), in file order.
    virtual void wake(Scene& scene) = 0;
    // Destroys what was built, for a load that is given up.
    virtual void discard(Scene& scene) = 0;

protected:
    std::string sceneName_; // file name without folder and extension: "Level1"
};

class ContentLoader {
public:
    ContentLoader(Engine& engine, std::filesystem::path contentDir);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    const std::filesystem::path& contentDir() const { return contentDir_; }
    // Reads content/scenes/<name>.json, the files it includes and the prefabs it places, and
    // validates all of it. Nothing is built; nullptr and errors when anything is wrong.
    std::unique_ptr<ScenePlan> planScene(std::string_view name, std::vector<LoadError>& errors);
    // The template of content/prefabs/<name>.json, built once into the engine's asset scene.
    Ref<SceneObject> prefab(std::string_view name, std::vector<LoadError>& errors);

    // For the builder: the template of a prefab that library has read and checked already.
    Ref<SceneObject> prefabTemplate(const std::string& name,
                                    const std::shared_ptr<const ContentLibrary>& library);

private:
    Engine& engine_;                   // owns this loader and the asset scene templates go into
    std::filesystem::path contentDir_; // content/ of the game
    std::unordered_map<std::string, Ref<SceneObject>> templates_; // prefab name -> template root in assets
    std::unique_ptr<DocumentCache> documents_; // scene and prefab files parsed, kept across loads
};

} // namespace platform
