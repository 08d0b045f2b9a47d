#pragma once
// Ground as a grid of heights, always static. Sample (col, row) sits at
// object position + origin + (col * cellSize, heights[row * width + col], row * cellSize);
// the object's rotation and scale do not apply. Each grid cell is split into two triangles along
// the diagonal from (col + 1, row) to (col, row + 1); heightAt follows the same surface.

#include "platform/physics/Collider.h"

#include <vector>

namespace platform {

class TerrainCollider : public Collider {
public:
    static constexpr const char* typeName = "TerrainCollider";
    static void reflect(TypeBuilder<TerrainCollider>& t) {
        t.field("heights", &TerrainCollider::heights)
            .field("width", &TerrainCollider::width)
            .field("depth", &TerrainCollider::depth)
            .field("cellSize", &TerrainCollider::cellSize)
            .field("origin", &TerrainCollider::origin)
            .op("refresh", &TerrainCollider::refresh);
    }

    std::vector<float> heights; // width * depth samples, row by row (rows along z), metres
    int width = 0;              // samples along x (at least 2)
    int depth = 0;              // samples along z (at least 2)
    float cellSize = 1.0f;      // metres between neighbouring samples
    glm::vec3 origin{0.0f};     // offset of sample (0, 0) from the object's position, metres

    // World height of the surface under world (x, z); points outside the grid take the nearest edge.
    float heightAt(float x, float z) const;
    // Call after editing `heights` in place (a changed count or size is noticed on its own).
    void refresh() { ++revision_; }

    Bounds bounds() const override;
    ColliderShape shape() const override;
    // True when the fields describe a grid: at least 2 x 2 samples, all present, a positive cell.
    bool valid() const;

private:
    std::uint64_t revision_ = 0; // bumped by refresh
};

} // namespace platform
