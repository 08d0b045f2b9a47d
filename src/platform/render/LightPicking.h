#pragma once
// Which point lights light one drawn thing. A frame may hold many lamps (a lit street, a runway's
// edge lights, muzzle flashes) while a draw call lights with a few: each draw takes the lights that
// are strongest where it stands, so every lamp lights what is around it wherever the camera is.

#include <glm/glm.hpp>
#include <span>

namespace platform {

struct PointLightSample {
    glm::vec3 position{0.0f}; // world, metres
    glm::vec3 color{0.0f};    // colour × intensity
    float range = 0.0f;       // metres: no light beyond it
};

// How strongly the light reaches the nearest point of a sphere (centre, radius): its brightness times
// the renderer's fall-off, (1 - d / range)²; 0 when the sphere is out of range.
float lightStrengthAt(const PointLightSample& light, const glm::vec3& centre, float radius);

// Writes into `out` the indices of up to out.size() lights of `lights` that reach the sphere,
// strongest first (on equal strength the earlier light); returns how many it wrote.
int pickLights(std::span<const PointLightSample> lights, const glm::vec3& centre, float radius,
               std::span<int> out);

} // namespace platform
