#pragma once
// The battle map's ground: one height function for the whole map, sampled into the terrain grid,
// and the places that must stay flat (airfield, town, roads, plant, bases, every unit's spot).

#include <glm/glm.hpp>

#include <vector>

namespace mapgen {

struct Road {
    std::vector<glm::vec2> points; // x, z polyline, metres
    float width = 9.0f;            // asphalt width, metres
};

class Ground {
public:
    static constexpr float originX = -700.0f; // world x of sample column 0
    static constexpr float originZ = -500.0f; // world z of sample row 0
    static constexpr float cell = 10.0f;      // metres between samples
    static constexpr int width = 161;         // columns: x -700 ... 900
    static constexpr int depth = 111;         // rows: z -500 ... 600
    static constexpr float riverX = -172.0f;  // world x of the river's middle
    static constexpr float waterY = -0.6f;    // the river's surface

    Ground();
    // The designed surface at (x, z), before sampling.
    float height(float x, float z) const;
    // The sampled grid, rows along z, as the TerrainCollider reads it.
    std::vector<float> samples() const;
    // The sampled surface (bilinear over the two triangles the collider uses).
    float sampledHeight(float x, float z) const;
    // 1 where the ground is kept flat for the game, fading to 0 at the zones' margins.
    float flatness(float x, float z) const;
    // Distance from (x, z) to the nearest road's centre line.
    float roadDistance(float x, float z) const;

    const std::vector<Road>& roads() const { return roads_; }

private:
    struct Zone {
        glm::vec2 min, max; // rectangle, metres
        float margin;       // fade to the hills, metres
    };
    std::vector<Zone> zones_;
    std::vector<Road> roads_;
    std::vector<float> grid_;
};

} // namespace mapgen
