#pragma once
// A mesh as the renderer takes it: a flat list of triangles in the object's local frame (three
// vertices each), built from the coloured primitive parts of content/meshes/<name>.json.

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.0f}; // local frame, metres
    glm::vec3 normal{0.0f};   // unit, local frame
    glm::vec4 color{1.0f};    // rgba 0..1
    float emissive = 0.0f;    // 1: drawn unlit at full colour (lamps, flames, night windows)
};

struct Mesh {
    std::string name;                 // file stem: "PlayerPlane"
    std::vector<MeshVertex> vertices; // three per triangle
    glm::vec3 boundsMin{0.0f};        // local axis-aligned bounds, metres
    glm::vec3 boundsMax{0.0f};

    std::size_t triangleCount() const { return vertices.size() / 3; }
};

} // namespace platform
