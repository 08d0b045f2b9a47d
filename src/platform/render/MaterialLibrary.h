#pragma once
// The materials of a content folder: content/materials/<name>.json read and checked on first use and
// shared by every engine of the process that uses the same folder. Pure data, like MeshLibrary.

#include "platform/render/Material.h"
#include "platform/render/RenderContent.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MaterialLibrary {
public:
    static MaterialLibrary& of(const std::filesystem::path& contentDir);

    explicit MaterialLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // The material; nullptr, with one line per problem added to errors, when it is missing or wrong.
    std::shared_ptr<const Material> load(std::string_view name, std::vector<std::string>& errors);
    // Whether the material is there and right (a material is small: checking is loading it).
    bool check(std::string_view name, std::vector<std::string>& errors) {
        return load(name, errors) != nullptr;
    }
    // The same for the renderer: problems go to the log once per material ("CONTENT: ...").
    std::shared_ptr<const Material> get(std::string_view name);

    // Checks one material document; the lines name "materials/<name>.json".
    static std::shared_ptr<const Material> parse(const nlohmann::json& doc, std::string name,
                                                 std::vector<std::string>& errors);

    void clear() { cache_.clear(); }

private:
    std::filesystem::path contentDir_;
    rendercontent::Cache<Material> cache_; // by material name
};

} // namespace platform
