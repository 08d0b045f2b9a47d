/*
 * Answers height, bounds and shape queries for a grid of ground heights. Width, depth and heights
 * are set one at a time, so the fields can disagree between two setters; valid() detects that, and
 * heightAt and bounds then fall back to the base point. shape() makes no such check and copies the
 * fields as they stand.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The minimum of 2 is tested first, so a negative count never reaches the cast, and the product is
// taken in size_t, not int.
bool TerrainCollider::valid() const {
    return width_ >= 2 && depth_ >= 2 && cellSize_ > 0.0f &&
           heights_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Terrain;
    s.center = origin_;
    s.width = width_;
    s.depth = depth_;
    s.cellSize = cellSize_;
    s.sampleCount = heights_.size();
    s.revision = revision_;
    return s;
}

float TerrainCollider::heightAt(float x, float z) const {
    const glm::vec3 base = transform().position() + origin_;
    if (!valid())
        return base.y;
    const float fx = std::clamp((x - base.x) / cellSize_, 0.0f, static_cast<float>(width_ - 1));
    const float fz = std::clamp((z - base.z) / cellSize_, 0.0f, static_cast<float>(depth_ - 1));
    // On the far edge the cell index stops one short so that col + 1 is still a sample: with width
    // 5, fx = 4 gives col 3 and u = 1.
    const int col = std::min(static_cast<int>(fx), width_ - 2);
    const int row = std::min(static_cast<int>(fz), depth_ - 2);
    const float u = fx - static_cast<float>(col), v = fz - static_cast<float>(row);
    auto h = [&](int c, int r) { return heights_[static_cast<std::size_t>(r) * width_ + c]; };
    const float h00 = h(col, row), h10 = h(col + 1, row), h01 = h(col, row + 1), h11 = h(col + 1, row + 1);
    // The same two triangles per cell as the collision surface.
    const float y = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                  : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
    return base.y + y;
}

Bounds TerrainCollider::bounds() const {
    const glm::vec3 base = transform().position() + origin_;
    if (!valid())
        return {base, glm::vec3(0.0f)};
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    const glm::vec3 half(0.5f * cellSize_ * static_cast<float>(width_ - 1), 0.5f * (*hi - *lo),
                         0.5f * cellSize_ * static_cast<float>(depth_ - 1));
    // base is the corner at sample (0, 0), so x and z move half an extent to the middle; heights 2
    // to 6 give a centre 4 above base.y and a half of 2.
    return {base + glm::vec3(half.x, 0.5f * (*lo + *hi), half.z), half};
}

} // namespace platform
