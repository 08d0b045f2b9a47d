#pragma once
// Ground as a grid of heights, always static. Sample (col, row) sits at
// object position + origin + (col * cellSize, heights[row * width + col], row * cellSize);
// the object's rotation and scale do not apply. Each grid cell is split into two triangles along
// the diagonal from (col + 1, row) to (col, row + 1); heightAt follows the same surface.

#include "platform/physics/Collider.h"

#include <utility>
#include <vector>

namespace platform {

class TerrainCollider : public Collider {
public:
    static constexpr const char* typeName = "TerrainCollider";
    static void reflect(TypeBuilder<TerrainCollider>& t) {
        t.property("heights", &TerrainCollider::heights, &TerrainCollider::setHeights)
            .property("width", &TerrainCollider::width, &TerrainCollider::setWidth)
            .property("depth", &TerrainCollider::depth, &TerrainCollider::setDepth)
            .property("cellSize", &TerrainCollider::cellSize, &TerrainCollider::setCellSize)
            .property("origin", &TerrainCollider::origin, &TerrainCollider::setOrigin)
            .op("refresh", &TerrainCollider::refresh);
    }

    // width * depth samples, row by row (rows along z), metres.
    const std::vector<float>& heights() const { return heights_; }
    void setHeights(std::vector<float> heights) {
        heights_ = std::move(heights);
        refresh();
    }
    int width() const { return width_; } // samples along x (at least 2)
    void setWidth(int width) { setShapeField(width_, width); }
    int depth() const { return depth_; } // samples along z (at least 2)
    void setDepth(int depth) { setShapeField(depth_, depth); }
    float cellSize() const { return cellSize_; } // metres between neighbouring samples
    void setCellSize(float cellSize) { setShapeField(cellSize_, cellSize); }
    glm::vec3 origin() const { return origin_; } // offset of sample (0, 0) from the object's position, metres
    void setOrigin(glm::vec3 origin) { setShapeField(origin_, origin); }

    // World height of the surface under world (x, z); points outside the grid take the nearest edge.
    float heightAt(float x, float z) const;
    // Builds the ground again from the heights (setHeights calls it).
    void refresh() {
        ++revision_;
        shapeChanged();
    }

    Bounds bounds() const override;
    ColliderShape shape() const override;
    // True when the fields describe a grid: at least 2 x 2 samples, all present, a positive cell.
    bool valid() const;

private:
    std::vector<float> heights_;
    int width_ = 0;
    int depth_ = 0;
    float cellSize_ = 1.0f;
    glm::vec3 origin_{0.0f};
    std::uint64_t revision_ = 0; // bumped by refresh
};

} // namespace platform
