#pragma once
// Extra checks of field values that name other content files (a mesh, a material, a clip). They run
// when a scene is read, with the content folder and the object's components, so a name without a good
// file fails the load like any other bad value, naming the file, the object and the key. Subsystems
// add theirs with their types.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TypeInfo;

// Where the value being checked stands.
struct ContentCheckContext {
    const std::filesystem::path& contentDir;       // content/ of the game
    std::vector<const TypeInfo*> objectComponents; // the types of every component of the field's object
};

// False, with error set, when value (already of the field's type) names nothing usable.
using ContentCheck =
    std::function<bool(const ContentCheckContext& at, const nlohmann::json& value, std::string& error)>;

void addContentCheck(const TypeInfo& type, std::string field, ContentCheck check);
// The check of that field of type or of one of its bases; nullptr when there is none.
const ContentCheck* findContentCheck(const TypeInfo& type, std::string_view field);

} // namespace platform
