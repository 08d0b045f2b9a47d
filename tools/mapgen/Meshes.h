#pragma once
// The meshes and materials of the battle: coloured primitive parts in each object's local frame.

#include <string>
#include <vector>

namespace mapgen {

// Writes content/meshes/*.json and content/materials/*.json; returns the mesh names written.
std::vector<std::string> writeMeshes(const std::string& contentDir);
bool writeMaterials(const std::string& contentDir);

} // namespace mapgen
