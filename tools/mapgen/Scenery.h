#pragma once
// The scenery files of Level1 (content/scenes/Level1/*.json written by the generator) and the
// terrain component for the "Terrain" object.

#include "Emit.h"
#include "Ground.h"

#include <string>

namespace mapgen {

// Writes airfield.json, town.json, gorge.json, enemyside.json and scenery.json; false on an I/O error.
bool writeScenery(const Ground& ground, const std::string& contentDir);
// The TerrainCollider component of the "Terrain" object (placed at (100, 0, 50)), heights row by row.
std::string terrainComponentText(const Ground& ground);
// The Cloud children of the existing "clouds" object, one per line.
std::string cloudChildrenText();

} // namespace mapgen
