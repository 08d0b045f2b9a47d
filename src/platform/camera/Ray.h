#pragma once
// A half-line in world space: where a tap looks into the scene, what physics casts.

#include <glm/glm.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};                // world position the ray starts at
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length, world space

    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace platform
