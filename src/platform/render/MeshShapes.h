#pragma once
// The primitive shapes a mesh file is made of, as triangles appended to a vertex list. Each shape is
// centred on the origin of its part; `place` then rotates and moves it into the mesh's frame.

#include "platform/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

namespace platform::meshshapes {

// size: full extents along x, y, z.
void box(std::vector<MeshVertex>& out, const glm::vec3& size);
// Stands along +y; caps at ±height/2.
void cylinder(std::vector<MeshVertex>& out, float radius, float height, int segments);
// Base at -height/2, apex at +height/2.
void cone(std::vector<MeshVertex>& out, float radius, float height, int segments);
void sphere(std::vector<MeshVertex>& out, float radius, int segments);
// A box whose top slopes from full height at -z down to the bottom at +z.
void wedge(std::vector<MeshVertex>& out, const glm::vec3& size);

// Rotates and moves vertices [from, end) and gives them a colour and the emissive flag.
void place(std::vector<MeshVertex>& vertices, std::size_t from, const glm::vec3& position,
           const glm::quat& rotation, const glm::vec4& color, bool emissive);

} // namespace platform::meshshapes
