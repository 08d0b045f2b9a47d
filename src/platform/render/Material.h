#pragma once
// A material as read from content/materials/<name>.json: which shader draws it and its colours.

#include <glm/glm.hpp>
#include <string>

namespace platform {

enum class MaterialShader {
    Lit,   // mesh colours × color, lit by the lights
    Unlit, // mesh colours × color at full strength
    Water, // gentle moving waves, a sun glint, alpha from color
    Sky,   // the scene background only: a vertical gradient, optional stars
};

struct Material {
    std::string name; // file stem: "nightWater"
    MaterialShader shader = MaterialShader::Lit;
    glm::vec4 color{1.0f};                  // rgba multiplier, 0..1
    glm::vec3 top{0.25f, 0.45f, 0.80f};     // sky: colour straight up
    glm::vec3 horizon{0.75f, 0.85f, 0.95f}; // sky: colour at the horizon
    glm::vec3 bottom{0.45f, 0.50f, 0.55f};  // sky: colour straight down
    bool stars = false;                     // sky: a field of stars (the night)
};

} // namespace platform
