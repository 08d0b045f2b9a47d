#pragma once
// The meshes of a content folder: content/meshes/<name>.json read, checked and turned into triangles
// on first use, then shared by every engine of the process that uses the same folder. Pure data:
// headless runs use it for scene checks, the desktop host uploads the triangles to the GPU.

#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MeshLibrary {
public:
    // The library of that content folder (one per folder and process).
    static MeshLibrary& of(const std::filesystem::path& contentDir);

    explicit MeshLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // The mesh; nullptr, with one line per problem added to errors, when it is missing or wrong.
    std::shared_ptr<const Mesh> load(std::string_view name, std::vector<std::string>& errors);
    // The same for the renderer: problems go to the log once per mesh ("CONTENT: ...").
    std::shared_ptr<const Mesh> get(std::string_view name);

    // Whether the mesh's file is there and right, with one line per problem added to errors; the
    // triangles are not built (a scene's load checks every mesh it names, headless too).
    bool check(std::string_view name, std::vector<std::string>& errors);

    // Checks and builds one mesh document; the lines name "meshes/<name>.json".
    static std::shared_ptr<const Mesh> parse(const nlohmann::json& doc, std::string name,
                                             std::vector<std::string>& errors);

    // Forgets every mesh (holders keep theirs), so edited files are read again.
    void clear() {
        cache_.clear();
        checked_.clear();
    }

private:
    // parse, or only the checks when triangles is false (the mesh then has no vertices).
    static std::shared_ptr<const Mesh> read(const nlohmann::json& doc, std::string name,
                                            std::vector<std::string>& errors, bool triangles);

    std::filesystem::path contentDir_;
    rendercontent::Cache<Mesh> cache_;   // by mesh name
    rendercontent::Cache<Mesh> checked_; // meshes only checked, without vertices, by name
};

} // namespace platform
