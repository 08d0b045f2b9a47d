/*
 * Draws height-field terrains as coloured triangle grids cut into patches that can be skipped one
 * by one. draw asks gridFor for each terrain's grid; gridFor keeps the built grids and calls
 * buildGrid again when the terrain's size, cell size, place or heights have changed. buildGrid
 * works on the CPU and bakes world positions, normals and ground colours into the vertices, so
 * draw needs no matrix of its own for a terrain.
 */
#include "host/desktop/TerrainRenderer.h"

#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

using platform::MeshVertex;
using platform::TerrainCollider;

namespace {

glm::vec3 cornerOf(const TerrainCollider& t) {
    // Only the position of the transform counts; rotation and scale do not enter the grid.
    return t.transform().position() + t.origin();
}

// A steady small variation per place, so large slopes of one colour do not look flat.
float speckle(float x, float z) {
    const float s = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
    // The fraction left by floor lies between 0 and 1 for negative values too, and depends only on
    // the place, so a rebuilt grid gets the same pattern.
    return s - std::floor(s);
}

} // namespace

glm::vec3 TerrainRenderer::groundColor(float height, const glm::vec3& normal) {
    const glm::vec3 sand(0.78f, 0.72f, 0.52f), grass(0.36f, 0.56f, 0.24f), forest(0.17f, 0.36f, 0.15f),
        rock(0.47f, 0.45f, 0.42f);
    // The map's flat land lies at 0 with the water planes just above it: sand below that, grass on it.
    glm::vec3 c = glm::mix(sand, grass, glm::smoothstep(-0.5f, 0.05f, height));
    // Forest takes over gradually with height: at 26, midway between 12 and 40, it is an even mix.
    // Rock is mixed in last, so it covers whatever the height chose.
    c = glm::mix(c, forest, glm::smoothstep(12.0f, 40.0f, height));
    // Steep ground is bare rock: from about 32° to 45° of slope.
    return glm::mix(c, rock, glm::smoothstep(0.85f, 0.70f, normal.y));
}

void TerrainRenderer::buildGrid(const TerrainCollider& t, std::vector<MeshVertex>& vertices,
                                std::vector<std::uint32_t>& indices, std::vector<Patch>& patches) {
    vertices.clear();
    indices.clear();
    patches.clear();
    if (!t.valid())
        return;
    const glm::vec3 corner = cornerOf(t);
    // Clamping lets the slope code ask for neighbours outside the grid.
    const auto h = [&](int col, int row) {
        col = std::clamp(col, 0, t.width() - 1);
        row = std::clamp(row, 0, t.depth() - 1);
        return t.heights()[static_cast<std::size_t>(row) * static_cast<std::size_t>(t.width()) +
                           static_cast<std::size_t>(col)];
    };
    vertices.reserve(static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.depth()));
    for (int row = 0; row < t.depth(); ++row)
        for (int col = 0; col < t.width(); ++col) {
            MeshVertex v;
            v.position = corner + glm::vec3(static_cast<float>(col) * t.cellSize(), h(col, row),
                                            static_cast<float>(row) * t.cellSize());
            // Central differences; at the edges the nearest sample stands in.
            const float dx = (h(col + 1, row) - h(col - 1, row)) / (2.0f * t.cellSize());
            const float dz = (h(col, row + 1) - h(col, row - 1)) / (2.0f * t.cellSize());
            // For a surface with slopes dx and dz the upward normal is (-dx, 1, -dz): a rise of 1
            // per unit along x gives a normal.y of about 0.71.
            v.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
            // Brightness varies between 0.93 and 1.07 around the plain colour.
            const float shade = 0.93f + 0.14f * speckle(v.position.x, v.position.z);
            v.color = glm::vec4(groundColor(v.position.y, v.normal) * shade, 1.0f);
            vertices.push_back(v);
        }
    // Each cell lies between four samples and takes two triangles, so 3 by 3 samples make 4 cells
    // and 24 indices.
    indices.reserve(static_cast<std::size_t>(t.width() - 1) * static_cast<std::size_t>(t.depth() - 1) * 6);
    const auto at = [&](int col, int row) { return static_cast<std::uint32_t>(row * t.width() + col); };
    for (int row0 = 0; row0 + 1 < t.depth(); row0 += kPatchCells)
        for (int col0 = 0; col0 + 1 < t.width(); col0 += kPatchCells) {
            Patch patch;
            patch.first = static_cast<GLsizei>(indices.size());
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            // The ends stop at the last sample, so the last patches may be smaller. As cell limits
            // they are exclusive: with patches of 16 cells, a row of 20 samples gives cells 0 to
            // 15 and 16 to 18.
            const int rowEnd = std::min(row0 + kPatchCells, t.depth() - 1);
            const int colEnd = std::min(col0 + kPatchCells, t.width() - 1);
            for (int row = row0; row < rowEnd; ++row)
                for (int col = col0; col < colEnd; ++col) {
                    // Split along (col + 1, row)–(col, row + 1), as the collider's surface is.
                    indices.insert(indices.end(), {at(col, row), at(col + 1, row), at(col, row + 1)});
                    indices.insert(indices.end(), {at(col + 1, row), at(col + 1, row + 1), at(col, row + 1)});
                }
            // Here the ends are inclusive, because the far edge of the last cell belongs to the
            // bounds. Neighbouring patches share those samples.
            for (int row = row0; row <= rowEnd; ++row)
                for (int col = col0; col <= colEnd; ++col) {
                    const glm::vec3& p = vertices[at(col, row)].position;
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
                }
            patch.count = static_cast<GLsizei>(indices.size()) - patch.first;
            patch.centre = (lo + hi) * 0.5f;
            // Half the box diagonal encloses every sample of the patch: a box of 6 by 2 by 3 has
            // diagonal 7 and radius 3.5.
            patch.radius = glm::length(hi - lo) * 0.5f;
            patches.push_back(patch);
        }
}

TerrainRenderer::Grid& TerrainRenderer::gridFor(const TerrainCollider& t) {
    // Entries whose terrain is gone are dropped first. Because a call can remove or add entries,
    // the reference returned is only meant to be used until the next call.
    std::erase_if(grids_, [](const Grid& g) { return !g.terrain; });
    auto it =
        std::find_if(grids_.begin(), grids_.end(), [&](const Grid& g) { return g.terrain.get() == &t; });
    if (it == grids_.end()) {
        grids_.push_back({});
        it = grids_.end() - 1;
        it->terrain = platform::Ref<TerrainCollider>(&t);
    }
    Grid& g = *it;
    const bool same = g.gpu && g.width == t.width() && g.depth == t.depth() && g.cellSize == t.cellSize() &&
                      g.corner == cornerOf(t) && g.heights == t.heights();
    if (!same) {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        buildGrid(t, vertices, indices, g.patches);
        // A terrain without cells gets no mesh, and draw passes over it.
        g.gpu = indices.empty() ? nullptr : std::make_unique<GpuMesh>(vertices, indices);
        g.heights = t.heights();
        g.width = t.width(), g.depth = t.depth(), g.cellSize = t.cellSize(), g.corner = cornerOf(t);
    }
    return g;
}

void TerrainRenderer::draw(const std::vector<const TerrainCollider*>& terrains, GlProgram& program,
                           const std::function<bool(const Patch&)>& beforePatch) {
    if (terrains.empty())
        return;
    // The vertices are already in world space with their final colours, hence identity matrices
    // and a white tint. draw does not make the program current itself.
    program.set("uModel", glm::mat4(1.0f));
    program.set("uNormalMatrix", glm::mat3(1.0f));
    program.set("uTint", glm::vec4(1.0f));
    program.set("uUnlit", 0);
    for (const TerrainCollider* t : terrains) {
        Grid& g = gridFor(*t);
        if (!g.gpu)
            continue;
        g.gpu->bind();
        // beforePatch decides patch by patch: false leaves the patch out, and it runs before the
        // draw so it can set what that patch needs.
        for (const Patch& patch : g.patches)
            if (beforePatch(patch))
                g.gpu->drawRange(patch.first, patch.count);
    }
    glBindVertexArray(0);
}

} // namespace host
