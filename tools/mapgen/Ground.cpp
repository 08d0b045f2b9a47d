#include "Ground.h"

#include <algorithm>
#include <cmath>

namespace mapgen {
namespace {

float smooth(float a, float b, float v) {
    const float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// Gentle rolling hills, 0 … about 24 m.
float hills(float x, float z) {
    const float n = 0.5f + 0.26f * std::sin(x * 0.011f + 0.7f) * std::cos(z * 0.013f - 1.1f) +
                    0.16f * std::sin(x * 0.023f - z * 0.017f + 2.0f) +
                    0.09f * std::cos(x * 0.041f + z * 0.037f);
    return 24.0f * std::max(0.0f, n - 0.38f) / 0.62f;
}

// Both walls of the gorge, rising 35 … 38 m on each side of the river between z -130 and 140.
float gorgeWalls(float x, float z) {
    const float along = smooth(-140.0f, -95.0f, z) * (1.0f - smooth(100.0f, 142.0f, z));
    const float wobble = 1.5f * std::sin(z * 0.05f) + 1.0f * std::sin(z * 0.13f + 1.0f);
    const float west = smooth(-273.0f, -252.0f, x) * (1.0f - smooth(-233.0f, -214.0f, x));
    const float east = smooth(-132.0f, -113.0f, x) * (1.0f - smooth(-80.0f, -56.0f, x));
    return along * (35.5f + wobble) * std::max(west, east);
}

// The hill the convoy's tunnel runs through, west of the portal at x 90.
float tunnelHill(float x, float z) {
    const float fx = smooth(-45.0f, -10.0f, x) * (1.0f - smooth(68.0f, 88.0f, x));
    const float fz = 1.0f - smooth(30.0f, 75.0f, std::abs(z + 200.0f));
    return 30.0f * fx * fz;
}

// The mountains at the rim, beyond where any mission flies.
float rim(float x, float z) {
    const float out = std::max({-630.0f - x, x - 830.0f, -430.0f - z, z - 530.0f, 0.0f});
    const float ridge = 0.8f + 0.2f * std::sin(x * 0.03f + z * 0.021f);
    return 120.0f * smooth(0.0f, 70.0f, out) * ridge;
}

// The river bed below the water, fading out at both ends of the water surfaces.
float riverDepth(float x, float z) {
    const float across = 1.0f - smooth(13.0f, 27.0f, std::abs(x - Ground::riverX));
    const float along = 1.0f - smooth(268.0f, 296.0f, std::abs(z));
    return 4.5f * across * along;
}

} // namespace

Ground::Ground() {
    using glm::vec2;
    zones_ = {
        {{-625, -215}, {-430, 170}, 50}, // own airfield
        {{-505, -330}, {-230, 335}, 40}, // town
        {{-230, -330}, {-110, 335}, 20}, // river corridor and both banks (the gorge walls come on top)
        {{220, -245}, {385, -55}, 30},   // enemy base with the helipad
        {{320, 300}, {500, 470}, 30},    // chemical plant
        {{430, -235}, {800, 250}, 40},   // enemy runway and the rocket launch base
        {{20, -40}, {100, 25}, 25},      // mission 6-9 start
        {{380, -160}, {470, -95}, 25},   // mission 10 start
    };
    // Spots where a mission puts something on the ground (barrels, units).
    const vec2 spots[] = {
        {-430, 60},   {-360, -40}, {-300, 200}, {-460, -200}, {-280, -150}, {120, 60},   {200, -120},
        {280, 150},   {350, -40},  {420, 80},   {-287, 0},    {-287, -40},  {60, 0},     {60, -40},
        {423, -113},  {423, -142}, {-380, 60},  {-380, -100}, {-350, 20},   {-350, -40}, {-330, 80},
        {-330, -120}, {-330, 0},   {-120, 285}, {-120, 165},  {-120, -250}, {230, -60},  {260, -100},
    };
    for (const vec2 s : spots)
        zones_.push_back({s - vec2(10), s + vec2(10), 25});
    roads_ = {
        {{{-335, 285}, {-40, 285}}, 9},                            // hotel road, over the north bridge
        {{{-205, 165}, {-40, 165}}, 9},                            // church road, over the middle bridge
        {{{-255, -250}, {-40, -250}}, 9},                          // landowner's road, over the south bridge
        {{{-40, -250}, {-40, 285}}, 9},                            // east bank road
        {{{-40, -200}, {-45, -200}}, 9},                           // to the tunnel's west portal
        {{{95, -200}, {480, -200}, {560, -120}, {620, -100}}, 10}, // the convoy road from the tunnel
        {{{250, -200}, {250, 100}, {330, 330}, {405, 365}}, 9},    // to the chemical plant
        {{{-40, 285}, {150, 300}, {330, 330}}, 9},                 // northern road into enemy land
        {{{250, -150}, {300, -150}}, 9},                           // the base's gate
        {{{480, -200}, {480, 0}}, 9},                              // to the enemy runway
        {{{750, 0}, {720, 185}}, 8},                               // runway to the launch pad
        {{{-380, -250}, {-380, 285}}, 8},                          // the town's high street
        {{{-450, 60}, {-300, 60}}, 7},                             // cross street
        {{{-450, -120}, {-300, -120}}, 7},                         // cross street
        {{{-335, 285}, {-380, 285}}, 8},                           // high street to the hotel road
        {{{-440, -20}, {-380, -20}}, 7},                           // airfield gate to the high street
    };
    grid_.resize(static_cast<std::size_t>(width * depth));
    for (int r = 0; r < depth; ++r)
        for (int c = 0; c < width; ++c) {
            const float h =
                height(originX + cell * static_cast<float>(c), originZ + cell * static_cast<float>(r));
            grid_[static_cast<std::size_t>(r * width + c)] =
                std::round(h); // whole metres keep the file small
        }
}

float Ground::roadDistance(float x, float z) const {
    float best = 1e9f;
    for (const Road& road : roads_)
        for (std::size_t i = 0; i + 1 < road.points.size(); ++i)
            best = std::min(best, segmentDistance({x, z}, road.points[i], road.points[i + 1]));
    return best;
}

float Ground::flatness(float x, float z) const {
    float f = 1.0f - smooth(8.0f, 35.0f, roadDistance(x, z));
    for (const Zone& zone : zones_) {
        const float dx = std::max({zone.min.x - x, 0.0f, x - zone.max.x});
        const float dz = std::max({zone.min.y - z, 0.0f, z - zone.max.y});
        f = std::max(f, 1.0f - smooth(0.0f, zone.margin, std::sqrt(dx * dx + dz * dz)));
    }
    return f;
}

float Ground::height(float x, float z) const {
    float h = std::max(hills(x, z), tunnelHill(x, z)) * (1.0f - flatness(x, z));
    h = std::max(h, gorgeWalls(x, z));
    h -= riverDepth(x, z);
    const bool playArea = x > -630.0f && x < 830.0f && z > -430.0f && z < 530.0f;
    if (playArea)
        return std::min(h, 38.0f); // planes fly at 50 and drones hover at 62
    return std::max(h, rim(x, z) + 0.5f * hills(x, z));
}

std::vector<float> Ground::samples() const {
    return grid_;
}

float Ground::sampledHeight(float x, float z) const {
    const float fx = std::clamp((x - originX) / cell, 0.0f, static_cast<float>(width - 1) - 0.001f);
    const float fz = std::clamp((z - originZ) / cell, 0.0f, static_cast<float>(depth - 1) - 0.001f);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
    const auto at = [&](int cc, int rr) { return grid_[static_cast<std::size_t>(rr * width + cc)]; };
    // Split along the diagonal from (c + 1, r) to (c, r + 1), as the collider does.
    if (u + v <= 1.0f)
        return at(c, r) + u * (at(c + 1, r) - at(c, r)) + v * (at(c, r + 1) - at(c, r));
    return at(c + 1, r + 1) + (1.0f - u) * (at(c, r + 1) - at(c + 1, r + 1)) +
           (1.0f - v) * (at(c + 1, r) - at(c + 1, r + 1));
}

} // namespace mapgen
