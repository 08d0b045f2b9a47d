/*
 * Lower-cases object names and searches them for parts, one byte at a time.
 */
#include "game/Names.h"

#include "platform/SceneObject.h"

#include <algorithm>
#include <cctype>

namespace game {

std::string lowerName(const platform::SceneObject& o) {
    std::string s = o.name();
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool nameHas(const platform::SceneObject& o, std::string_view lowerPart) {
    const std::string& name = o.name();
    // Only the name is lowered, so a part with a capital never matches.
    return std::search(name.begin(), name.end(), lowerPart.begin(), lowerPart.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}

} // namespace game
