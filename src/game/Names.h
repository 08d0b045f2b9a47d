#pragma once
// Contacts and hits tell objects apart by parts of their names, compared in lower case.

#include <string>
#include <string_view>

namespace platform {
class SceneObject;
}

namespace game {

// The object's name in lower case.
std::string lowerName(const platform::SceneObject& o);
bool contains(std::string_view text, std::string_view part);
// Whether the name holds `lowerPart` (given in lower case) in any case, without building a copy: for
// checks that run every frame.
bool nameHas(const platform::SceneObject& o, std::string_view lowerPart);

} // namespace game
