#pragma once
// Draws a mesh of content/meshes/ with its object's world pose (position, rotation, scale). Children
// carry their own renderer, so a propeller child spins on its own. Game code only sets fields; the
// renderer reads them every frame, so a material swapped at run time shows at once.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <string>

namespace platform {

class MeshRenderer : public Component {
public:
    static constexpr const char* typeName = "MeshRenderer";
    static void reflect(TypeBuilder<MeshRenderer>& t);

    std::string mesh;      // content/meshes/<mesh>.json; checked when a scene loads
    std::string material;  // content/materials/<material>.json; empty: lit, the mesh's own colours
    glm::vec4 color{1.0f}; // rgba multiplier of the mesh colours (the drones' four colours)
};

} // namespace platform
