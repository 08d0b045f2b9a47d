#pragma once
// Ground from the terrain colliders' height grids, the same surface physics uses, coloured by height
// and slope: sand at the water, grass, darker forest higher up, grey rock where it is steep. A grid
// is turned into triangles once and again only when its samples or placement change.

#include "host/desktop/FrameView.h"
#include "host/desktop/MeshCache.h"
#include "platform/Object.h"
#include "platform/physics/TerrainCollider.h"

#include <functional>
#include <memory>
#include <vector>

namespace host {

class TerrainRenderer {
public:
    // A square of the grid drawn on its own, so that it lights with the lamps near it and is
    // skipped when out of view.
    struct Patch {
        GLsizei first = 0, count = 0; // its indices
        glm::vec3 centre{0.0f};       // world bounding sphere
        float radius = 0.0f;
    };
    static constexpr int kPatchCells = 16; // cells along each side of a patch

    // Builds the triangles of one grid (world positions; indices three per triangle, patch by patch).
    static void buildGrid(const platform::TerrainCollider& terrain,
                          std::vector<platform::MeshVertex>& vertices, std::vector<std::uint32_t>& indices,
                          std::vector<Patch>& patches);
    // The ground colour at a world height for a surface normal.
    static glm::vec3 groundColor(float height, const glm::vec3& normal);

    // Draws the terrains with the mesh program (in use, lighting set): identity model matrix. Each
    // patch is offered to `beforePatch` first, which sets its lights and returns false to skip it.
    void draw(const std::vector<const platform::TerrainCollider*>& terrains, GlProgram& program,
              const std::function<bool(const Patch&)>& beforePatch);

private:
    struct Grid {
        platform::Ref<platform::TerrainCollider> terrain; // the collider it was built from
        std::vector<float> heights;                       // the samples it was built from
        int width = 0, depth = 0;
        float cellSize = 0;
        glm::vec3 corner{0.0f}; // world position of sample (0, 0)
        std::unique_ptr<GpuMesh> gpu;
        std::vector<Patch> patches;
    };
    Grid& gridFor(const platform::TerrainCollider& terrain);
    std::vector<Grid> grids_;
};

} // namespace host
