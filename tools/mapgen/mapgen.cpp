// Writes the battle map's content: meshes, materials, the Level1 scenery files, and the terrain
// component text (to paste into the "Terrain" object of content/scenes/Level1/world.json).
//   mapgen <content dir> [terrain component output file] [clouds children output file]

#include "Ground.h"
#include "Meshes.h"
#include "Scenery.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mapgen <content dir> [terrain component file]\n";
        return 2;
    }
    const std::string content = argv[1];
    const mapgen::Ground ground;
    const auto meshes = mapgen::writeMeshes(content);
    bool ok = mapgen::writeMaterials(content) && mapgen::writeScenery(ground, content);
    if (argc > 2) {
        std::ofstream f(argv[2]);
        f << mapgen::terrainComponentText(ground);
        ok = ok && static_cast<bool>(f);
    }
    if (argc > 3) {
        std::ofstream f(argv[3]);
        f << mapgen::cloudChildrenText();
        ok = ok && static_cast<bool>(f);
    }
    std::cout << "mapgen: " << meshes.size() << " meshes written to " << content << "\n";
    return ok ? 0 : 1;
}
