#include "FuzzChecks.h"
#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/animation/AnimationClips.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"

#include <array>
#include <fstream>
#include <unistd.h>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

// Where the fuzzed file goes and the scene that reaches it; the scene is written once.
struct Kind {
    const char* folder;    // below the content folder
    const char* scene;     // the scene loaded, in scenes/
    const char* sceneText; // its text; nullptr: the fuzzed file is the scene itself
};
// The mesh and material scenes name a real mesh or material beside the fuzzed one.
const std::array<Kind, 5> kKinds{{
    {"scenes", "Fuzz", nullptr},
    {"prefabs", "FuzzPrefab",
     R"({"objects": [{"prefab": "Fuzz", "name": "a"}, {"prefab": "Fuzz", "name": "b", "override": {}}]})"},
    {"clips", "FuzzClip",
     R"({"objects": [{"name": "a", "components": [
         {"type": "Animator", "defaultState": "s", "states": [{"name": "s", "clip": "Fuzz"}]},
         {"type": "Animation", "clip": "Fuzz"}]}]})"},
    {"meshes", "FuzzMesh",
     R"({"objects": [{"name": "a", "components": [{"type": "MeshRenderer", "mesh": "Fuzz"}]}]})"},
    {"materials", "FuzzMaterial",
     R"({"objects": [{"name": "a", "components": [{"type": "MeshRenderer", "mesh": "FuzzGood",
         "material": "Fuzz"}]}]})"},
}};

// A folder that looks like the game's content (every file linked in) with room for the fuzzed file.
fs::path makeContentCopy() {
    const fs::path source = SKYTURN_CONTENT_DIR;
    // In memory where the system has it: the fuzzed file is written for every run.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path copy = base / ("skyturn-fuzz-content-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = copy / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    for (const Kind& k : kKinds) {
        fs::create_directories(copy / k.folder);
        if (k.sceneText)
            std::ofstream(copy / "scenes" / (std::string(k.scene) + ".json")) << k.sceneText;
    }
    // The material scene needs a mesh that is fine.
    std::ofstream(copy / "meshes" / "FuzzGood.json")
        << R"({"mesh": "FuzzGood", "parts": [{"shape": "box"}]})";
    return copy;
}

struct Setup {
    fs::path contentDir;
    Setup() {
        game::registerAllTypes();
        contentDir = makeContentCopy();
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(contentDir, ec);
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
    static Setup& setup();
};

Setup& Setup::setup() {
    static Setup s;
    return s;
}

} // namespace

std::string contentOnce(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = Setup::setup().contentDir;
    if (size == 0)
        return {};
    const Kind& kind = kKinds[data[0] % kKinds.size()];
    const fs::path file = dir / kind.folder / "Fuzz.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // The libraries keep what they read for the life of the process: the one that holds the fuzzed
    // file forgets it; the game's own files stay read.
    const std::string_view folder = kind.folder;
    if (folder == "meshes")
        platform::MeshLibrary::of(dir).clear();
    else if (folder == "materials")
        platform::MaterialLibrary::of(dir).clear();
    else if (folder == "clips")
        platform::AnimationClips::shared().clear();

    // An engine of its own for each run: a loader keeps the prefab templates it built.
    std::string problem;
    platform::Engine engine(platform::Engine::Options{dir, {}, {}});
    std::vector<platform::LoadError> errors;
    std::unique_ptr<platform::ScenePlan> plan = engine.content().planScene(kind.scene, errors);
    if (plan) {
        while (!plan->build(engine.scene(), 64)) {
        }
        plan->discard(engine.scene());
    }
    for (const platform::LoadError& e : errors)
        if (problem.empty())
            problem = checkMessage(e.text());
    return problem;
}

} // namespace fuzzing
