#pragma once
// Ground from the terrain colliders' height grids, the same surface physics uses, coloured by height
// and slope: sand at the water, grass, darker forest higher up, grey rock where it is steep. A grid
// is turned into triangles once and again only when its samples or placement change.

#include "host/desktop/FrameView.h"
#include "host/desktop/MeshCache.h"
#include "platform/Object.h"
#include "platform/physics/TerrainCollider.h"

#include <memory>
#include <vector>

namespace host {

class TerrainRenderer {
public:
    // Builds the triangles of one grid (world positions; indices three per triangle).
    static void buildGrid(const platform::TerrainCollider& terrain,
                          std::vector<platform::MeshVertex>& vertices, std::vector<std::uint32_t>& indices);
    // The ground colour at a world height for a surface normal.
    static glm::vec3 groundColor(float height, const glm::vec3& normal);

    // Draws the terrains with the mesh program (in use, lighting set): identity model matrix.
    void draw(const std::vector<const platform::TerrainCollider*>& terrains, GlProgram& program);

private:
    struct Grid {
        platform::Ref<platform::TerrainCollider> terrain; // the collider it was built from
        std::vector<float> heights;                       // the samples it was built from
        int width = 0, depth = 0;
        float cellSize = 0;
        glm::vec3 corner{0.0f}; // world position of sample (0, 0)
        std::unique_ptr<GpuMesh> gpu;
    };
    Grid& gridFor(const platform::TerrainCollider& terrain);
    std::vector<Grid> grids_;
};

} // namespace host
