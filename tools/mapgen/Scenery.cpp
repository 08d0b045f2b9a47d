/*
 * Builds the level's scene objects as JSON and writes them as five scene files; two more functions
 * return text, one for the clouds and one for the terrain heights. Small helpers make objects and
 * components, prop and solid combine them, and one function per region fills an array that goes to
 * disk under "objects". A shared Writer carries the ground and a growing list of keep-out circles.
 * The town adds its houses and trees to that list, so it has to be built before the gorge and the
 * woods, which test against it. Scattered things draw from generators with fixed seeds, so the
 * order and number of draws shape the map.
 */
#include "Scenery.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>

namespace mapgen {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Rounds to two decimals in double, so 0.35f is stored as 0.35 and not as the longer value a float
// really holds. Anything smaller than 0.005 becomes 0, so this suits metres, degrees and colours
// but not tiny factors.
Json num(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}
Json arr(vec3 v) {
    return Json::array({num(v.x), num(v.y), num(v.z)});
}
Json arr(vec4 v) {
    return Json::array({num(v.x), num(v.y), num(v.z), num(v.w)});
}

// Rotation and scale are written only when they differ from yaw 0 and scale 1, so code that edits
// the result later can't count on those keys being there.
Json object(const std::string& name, vec3 position, float yaw = 0.0f, vec3 scale = vec3(1.0f)) {
    Json o;
    o["name"] = name;
    Json t;
    t["position"] = arr(position);
    if (yaw != 0.0f)
        t["rotation"] = arr(vec3(0, yaw, 0));
    if (scale != vec3(1.0f))
        t["scale"] = arr(scale);
    o["transform"] = t;
    return o;
}

// White and an empty material name are left out. A missing "color" therefore stands for white, and
// code that tints the renderer afterwards adds the key.
Json renderer(const std::string& mesh, vec4 colour = vec4(1.0f), const std::string& material = "") {
    Json c;
    c["type"] = "MeshRenderer";
    c["mesh"] = mesh;
    if (!material.empty())
        c["material"] = material;
    if (colour != vec4(1.0f))
        c["color"] = arr(colour);
    return c;
}

Json boxCollider(vec3 center, vec3 size) {
    Json c;
    c["type"] = "BoxCollider";
    c["center"] = arr(center);
    c["size"] = arr(size);
    return c;
}

Json pointLight(vec3 colour, float intensity, float range) {
    Json c;
    c["type"] = "Light";
    c["lightType"] = "point";
    c["color"] = arr(colour);
    c["intensity"] = num(intensity);
    c["range"] = num(range);
    return c;
}

// The first push creates the "components" array, so an object that gets no component has no such
// key. Order is kept: enemySide reaches the renderer of a prop as components[0].
void addComponent(Json& o, Json c) {
    o["components"].push_back(std::move(c));
}
void addChild(Json& o, Json c) {
    o["children"].push_back(std::move(c));
}

// An object that only shows a mesh (position, yaw, scale on the object itself).
Json prop(const std::string& name, const std::string& mesh, vec3 position, float yaw = 0.0f,
          vec3 scale = vec3(1.0f), vec4 colour = vec4(1.0f)) {
    Json o = object(name, position, yaw, scale);
    addComponent(o, renderer(mesh, colour));
    return o;
}

// A solid thing: the collider on the unscaled root (world-aligned size), the look on a "model" child.
Json solid(const std::string& name, const std::string& mesh, vec3 position, vec3 colliderSize,
           float yaw = 0.0f, vec3 scale = vec3(1.0f), vec4 colour = vec4(1.0f)) {
    // The root gets no yaw or scale, so colliderSize must already be given along the world axes
    // for the turned model. The box is centred at half its height to stand on the root: a tank 8.4
    // high has its centre at 4.2. The model has to stay the first child, since enemySide edits
    // children[0].
    Json o = object(name, position);
    addComponent(o, boxCollider({0, colliderSize.y * 0.5f, 0}, colliderSize));
    addChild(o, prop("model", mesh, {0, 0, 0}, yaw, scale, colour));
    return o;
}

// Pads to two digits so that names sort in order up to 99: 4 gives "04", 12 stays "12", and 100
// comes out as three digits.
std::string two(int i) {
    std::string s = std::to_string(i);
    return s.size() < 2 ? "0" + s : s;
}

// A small deterministic generator: the map comes out the same on every run.
struct Lcg {
    // Each generator has its own state, so a change in the draws of one region leaves the other
    // regions as they were.
    std::uint32_t state = 12345u;
    float next() {
        // Unsigned overflow wraps modulo 2^32, which the generator relies on; a signed type would
        // make it undefined.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The 24 bits left
        // fit a float exactly, so the result runs from 0 to just under 1 (16777215 / 16777216).
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Places that scatter must leave free (units, barrels, buildings), as circles.
struct Keepout {
    // Ground position: the vector's y holds the world's z, as in the other vec2 positions here.
    vec2 at;
    float radius;
};

struct Writer {
    // Held by reference, so the Ground must outlive the Writer.
    const Ground& ground;
    std::vector<Keepout> keepouts;

    // Tests the circle of the given radius around p against the whole list. Circles that just
    // touch are allowed: with a keepout of 8 and a radius of 3, a distance of 10.9 is refused and
    // 11 passes.
    bool clear(vec2 p, float radius) const {
        for (const Keepout& k : keepouts)
            if (glm::length(p - k.at) < k.radius + radius)
                return false;
        return true;
    }
    float groundAt(vec2 p) const { return ground.sampledHeight(p.x, p.y); }
    // Highest minus lowest sampled ground over a footprint; buildings want it flat.
    float unevenness(vec2 p, float half) const {
        float lo = 1e9f, hi = -1e9f;
        // Nine samples, at the corners, the edge middles and the centre. A bump that lies between
        // them goes unnoticed, so a large half gives a coarser answer.
        for (float dx : {-half, 0.0f, half})
            for (float dz : {-half, 0.0f, half}) {
                const float h = groundAt(p + vec2(dx, dz));
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        return hi - lo;
    }
};

const vec4 asphalt{0.22f, 0.22f, 0.24f, 1}, concreteGrey{0.5f, 0.5f, 0.49f, 1};

// Wraps the array in the top-level form the scene files share. The argument is moved from, so pass
// a temporary or something no longer needed.
Json file(Json objects) {
    Json f;
    f["objects"] = std::move(objects);
    return f;
}

// ---- own airfield ----------------------------------------------------------------------------------

Json airfield(Writer& w) {
    // Starting from an explicit array keeps the output a list even if nothing is added. The
    // airfield is placed by hand: it neither tests the keepouts nor adds to them.
    Json objs = Json::array();
    // The cube is centred on its position, so a slab 0.16 thick shows 0.08 above y 0. The apron
    // ends at x -552 and the taxiways run from -553 to -539, which overlaps both the apron and the
    // runway edge at -540 by a metre and leaves no gap.
    objs.push_back(prop("airfieldApron", "Cube", {-576, 0, -30}, 0, {48, 0.16f, 210}, concreteGrey));
    objs.push_back(prop("airfieldTaxiway1", "Cube", {-546, 0, 20}, 0, {14, 0.16f, 12}, concreteGrey));
    objs.push_back(prop("airfieldTaxiway2", "Cube", {-546, 0, -90}, 0, {14, 0.16f, 12}, concreteGrey));
    // Two rows of lamps along the runway (x -540 … -510, z -170 … 130), each with a "Point Light"
    // child that the runway's light chaser switches.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 12; ++i) {
            // The rows stand 3 m outside the runway's edges. Twelve lamps 26.36 apart run from z
            // -165 to about 125, just inside both runway ends.
            const float x = side == 0 ? -543.0f : -507.0f, z = -165.0f + 26.36f * static_cast<float>(i);
            Json lamp = prop(std::string(side == 0 ? "runwayLightLeft" : "runwayLightRight") + two(i + 1),
                             "RunwayLight", {x, 0, z});
            Json glow = prop("Point Light", "LampGlow", {0, 0.6f, 0}, 0, vec3(0.7f), {1.0f, 0.75f, 0.35f, 1});
            // Mesh and light sit on the same object, so this one flag keeps both dark until the
            // object is switched on.
            glow["active"] = false;
            addComponent(glow, pointLight({1.0f, 0.8f, 0.5f}, 1.5f, 12.0f));
            addChild(lamp, glow);
            objs.push_back(lamp);
        }
    objs.push_back(solid("airfieldFuelTank1", "FuelTank", {-610, 0, 95}, {8, 8.4f, 8}));
    objs.push_back(solid("airfieldFuelTank2", "FuelTank", {-610, 0, 112}, {8, 8.4f, 8}));
    for (int i = 0; i < 2; ++i) {
        const vec3 at = i == 0 ? vec3(-570, 1.3f, -33) : vec3(-588, 1.3f, 8);
        Json plane = prop("parkedFighter" + std::to_string(i + 1), "PlayerPlane", at, i == 0 ? 0.0f : 25.0f);
        // A child of the plane, so its offset of 2.1 is along the plane's own nose and follows the
        // plane's yaw.
        addChild(plane, prop("spinner", "PlayerPropeller", {0, 0, 2.1f}, 0, vec3(1.0f)));
        objs.push_back(plane);
    }
    const vec4 olive{0.36f, 0.38f, 0.26f, 1};
    objs.push_back(prop("airfieldCrates1", "Cube", {-593, 0.75f, -84}, 10, {3, 1.5f, 3}, olive));
    objs.push_back(prop("airfieldCrates2", "Cube", {-596, 0.75f, -79}, -5, {3, 1.5f, 3}, olive));
    // Stacked on the other two: their tops are at 0.75 + 0.75 = 1.5, and this crate's centre at
    // 2.25 puts its underside at 1.5 as well.
    objs.push_back(prop("airfieldCrates3", "Cube", {-594, 2.25f, -82}, 30, {2.5f, 1.5f, 2.5f}, olive));
    for (int i = 0; i < 13; ++i) {
        const float z = -200.0f + 30.0f * static_cast<float>(i);
        objs.push_back(prop("airfieldPine" + two(i + 1), "Pine",
                            {-621 + (i % 2) * 4.0f, w.groundAt({-621, z}), z}, static_cast<float>(i * 37),
                            vec3(1.3f + 0.1f * static_cast<float>(i % 3))));
    }
    return objs;
}

// ---- town ------------------------------------------------------------------------------------------

Json town(Writer& w) {
    Json objs = Json::array();
    struct HouseSpot {
        float x, z, yaw, width, height; // metres, degrees; width of the footprint, height to the ridge
    };
    const HouseSpot houses[] = {
        {-402, 200, 90, 12, 13},   {-402, 170, 90, 11, 12},   {-402, 30, 90, 12, 14},
        {-402, -20, 90, 12, 12},   {-402, -65, 90, 13, 13},   {-402, -170, 90, 12, 13},
        {-402, -215, 90, 11, 12},  {-360, 200, -90, 12, 12},  {-360, 160, -90, 13, 14},
        {-360, -180, -90, 12, 12}, {-360, -220, -90, 12, 13}, {-420, 306, 180, 12, 13},
        {-395, 306, 180, 11, 12},  {-300, 306, 180, 13, 13},  {-272, 306, 180, 12, 12},
        {-292, 262, 0, 12, 12},    {-255, 195, 0, 12, 13},    {-282, 170, 90, 11, 12},
        {-300, -215, 0, 12, 12},   {-322, -284, 0, 12, 13},   {-240, -292, 0, 12, 12},
        {-235, -216, 0, 11, 12},   {-440, -60, 90, 12, 13},   {-440, 12, 90, 12, 12},
    };
    const vec4 tints[] = {{1, 1, 1, 1},
                          {1, 0.94f, 0.84f, 1},
                          {0.93f, 0.96f, 1, 1},
                          {1, 0.9f, 0.8f, 1},
                          {0.92f, 0.97f, 0.86f, 1}};
    // Numbering starts at 4 and advances only for houses that are placed, so names have no gaps.
    // The number also picks the tint: house 4 takes the last one, house 5 the first. Adding or
    // dropping a spot therefore renames and recolours the houses after it.
    int n = 4;
    for (const HouseSpot& h : houses) {
        const vec2 at{h.x, h.z};
        // The circle is a little wider than half the footprint, 7.2 for a house 12 wide, while the
        // ground is sampled over the exact half, 6. A spot that fails is reported and skipped, and
        // the run goes on.
        if (!w.clear(at, h.width * 0.6f) || w.unevenness(at, h.width * 0.5f) > 0.3f) {
            std::cerr << "mapgen: no room for a house at " << h.x << ", " << h.z << "\n";
            continue;
        }
        // Turns metres into scale for a house mesh taken as 10 wide and deep and 12.2 high: 12 by
        // 13 m gives about 1.2 and 1.07. The collider gets the metres themselves, so both must
        // change together.
        const vec3 scale{h.width / 10.0f, h.height / 12.2f, h.width / 10.0f};
        objs.push_back(solid("townHouse" + two(n), "House", {h.x, w.groundAt(at), h.z},
                             {h.width, h.height, h.width}, h.yaw, scale, tints[n % 5]));
        // A radius of 0.75 widths covers the corners of the square footprint, which lie about 0.71
        // widths from its centre. Later houses, trees and the woods stay outside it.
        w.keepouts.push_back({at, h.width * 0.75f});
        ++n;
    }
    // Trees along the high street and around the church and the hotel.
    int t = 1;
    // Plants a tree only where there is room, and otherwise leaves the number unused. Each planted
    // tree becomes a keepout of 3, so with the test radius of 2.5 two of them stand at least 5.5
    // apart.
    const auto tree = [&](vec2 p, float size) {
        if (!w.clear(p, 2.5f) || w.ground.roadDistance(p.x, p.y) < 6.0f)
            return;
        // Sunk by 0.1 so the trunk doesn't hover where the ground slopes. The yaw comes from the
        // number, not from a generator: tree 7 gets 371 % 360 = 11 degrees.
        objs.push_back(prop("townTree" + two(t), "Tree", {p.x, w.groundAt(p) - 0.1f, p.y},
                            static_cast<float>(t * 53 % 360), vec3(size)));
        ++t;
        w.keepouts.push_back({p, 3.0f});
    };
    // Two rows along the street, the eastern one shifted by half a step of 14 so that the trees
    // alternate.
    for (float z = -240; z <= 280; z += 28)
        for (float x : {-391.0f, -369.0f})
            tree({x, z + (x < -380 ? 0.0f : 14.0f)}, 1.1f);
    for (vec2 p : {vec2(-200, 200), vec2(-232, 190), vec2(-240, 140), vec2(-198, 132), vec2(-360, 330),
                   vec2(-320, 330), vec2(-300, 250), vec2(-250, -240), vec2(-285, -300)})
        tree(p, 1.4f);
    // Fields around the town: flat patches of colour.
    struct Field {
        vec2 at, size;
        vec4 colour;
    };
    const Field fields[] = {
        {{-470, 240}, {50, 70}, {0.74f, 0.67f, 0.32f, 1}},
        {{-470, -275}, {50, 60}, {0.46f, 0.36f, 0.22f, 1}},
        {{-470, 160}, {40, 40}, {0.5f, 0.62f, 0.27f, 1}},
    };
    int f = 1;
    for (const Field& fl : fields) {
        // The slab lies at y 0 and shows only 0.05 above it, so rougher ground would poke through.
        // The test covers a square of the longer side, half 35 for a field of 50 by 70. With
        // radius 0, only the field's centre has to be outside the keepouts.
        if (w.unevenness(fl.at, std::max(fl.size.x, fl.size.y) * 0.5f) > 0.05f || !w.clear(fl.at, 0.0f)) {
            std::cerr << "mapgen: field at " << fl.at.x << ", " << fl.at.y << " is not flat\n";
            continue;
        }
        objs.push_back(prop("townField" + std::to_string(f++), "Cube", {fl.at.x, 0, fl.at.y}, 0,
                            {fl.size.x, 0.1f, fl.size.y}, fl.colour));
    }
    return objs;
}

// ---- gorge -----------------------------------------------------------------------------------------

Json gorge(Writer& w) {
    Json objs = Json::array();
    // The crag under mission 5's barrel (at (-100, 60, 90)); the stone beside it falls free of it.
    const vec2 crag{-97, 90};
    // The foot goes 3 m into the ground so that no gap shows on a slope, while the top stays at 60
    // whatever the terrain does. With ground at 20, base is 17, the height 43 and the collider's
    // centre 21.5 above the root.
    const float base = w.groundAt(crag) - 3.0f, top = 60.0f;
    Json c = object("gorgeStoneCrag", {crag.x, base, crag.y});
    addComponent(c, boxCollider({0, (top - base) * 0.5f, 0}, {8, top - base, 8}));
    addChild(c, prop("model", "Cube", {0, (top - base) * 0.5f, 0}, 0, {8, top - base, 8},
                     {0.5f, 0.47f, 0.42f, 1}));
    // Child positions count from the buried base, so the top of the crag is at top - base; this
    // rock sits 1.8 below it.
    addChild(c, prop("model_ledge", "Rock", {0.5f, top - base - 1.8f, 0}, 20, {2.6f, 1.4f, 2.6f}));
    addChild(c, prop("model_foot", "Rock", {1, 0, 2}, 70, vec3(3.0f)));
    objs.push_back(c);
    Lcg rng{777u};
    int r = 1, p = 1;
    for (int i = 0; i < 70; ++i) {
        // Braces fix the order of the two draws, x before z; in a call with parentheses the order
        // would be up to the compiler.
        const vec2 at{rng.range(-280, -50), rng.range(-150, 150)};
        const float h = w.groundAt(at);
        // A rejected spot has used two draws and an accepted one uses more, so moving a keepout
        // can shift everything scattered after it.
        if (std::abs(at.x - Ground::riverX) < 30.0f || !w.clear(at, 4.0f))
            continue;
        // High ground gets a pine in about 60 % of cases and otherwise stays bare, because the
        // rock branch asks for less than 28. Pines and rocks are numbered separately, and neither
        // is added to the keepouts.
        if (h > 28.0f && rng.next() < 0.6f)
            objs.push_back(prop("gorgePine" + two(p++), "Pine", {at.x, h - 0.3f, at.y}, rng.range(0, 360),
                                vec3(rng.range(1.2f, 1.8f))));
        else if (h < 28.0f && w.ground.roadDistance(at.x, at.y) > 10.0f)
            objs.push_back(prop("gorgeRock" + two(r++), "Rock", {at.x, h - 0.4f, at.y}, rng.range(0, 360),
                                vec3(rng.range(1.5f, 3.5f))));
    }
    return objs;
}

// ---- enemy side ------------------------------------------------------------------------------------

Json enemySide() {
    // Works without the Writer: heights are fixed at y 0 and nothing is tested for room. The
    // circles that keep the woods off the plant and the portal are typed in by hand in
    // writeScenery, so moving either means changing its circle there too.
    Json objs = Json::array();
    // The tunnel's far end, on the west side of its hill.
    Json west = object("tunnelWestPortal", {-33, 0, -200});
    // Sized along the world axes, 10 in x and 24 in z. The turn of -90 below applies to the model
    // alone.
    addComponent(west, boxCollider({0, 10, 0}, {10, 20, 24}));
    addChild(west, prop("model", "Tunnel", {0, 0, 0}, -90));
    objs.push_back(west);
    // Lamp posts of the convoy road; the night mission lights the lamps above them.
    for (int i = 0; i < 4; ++i)
        objs.push_back(prop("convoyLampPost" + std::to_string(i + 1), "StreetLight",
                            {170.0f + 70.0f * static_cast<float>(i), 0, -185}, 180));
    // Chemical plant around (410, 394): tanks, a second stack, a fence.
    objs.push_back(
        solid("plantTank1", "FuelTank", {466, 0, 430}, {8, 8.4f, 8}, 0, vec3(1.0f), {0.75f, 0.85f, 0.7f, 1}));
    objs.push_back(
        solid("plantTank2", "FuelTank", {466, 0, 412}, {8, 8.4f, 8}, 0, vec3(1.0f), {0.75f, 0.85f, 0.7f, 1}));
    objs.push_back(
        solid("plantTank3", "FuelTank", {478, 0, 394}, {8, 8.4f, 8}, 0, vec3(1.0f), {0.75f, 0.85f, 0.7f, 1}));
    objs.push_back(solid("plantStack2", "SmokeStack", {452, 0, 452}, {12, 32, 12}, 0, {0.7f, 0.8f, 0.7f},
                         {0.9f, 0.9f, 0.95f, 1}));
    const vec4 fence{0.55f, 0.56f, 0.55f, 1};
    const auto wall = [&](const std::string& name, vec2 a, vec2 b) {
        // Centres a thin cube between the two points and turns its long z side along the line.
        // From (340, 468) to (492, 468) that gives the middle (416, 468), yaw 90 and length 152.
        // These are props, so the fence has no collider.
        const vec2 mid = (a + b) * 0.5f, d = b - a;
        objs.push_back(prop(name, "Cube", {mid.x, 1.2f, mid.y}, glm::degrees(std::atan2(d.x, d.y)),
                            {0.3f, 2.4f, glm::length(d)}, fence));
    };
    wall("plantFenceNorth", {340, 468}, {492, 468});
    wall("plantFenceEast", {492, 312}, {492, 468});
    // This side starts at x 372 and the western one at z 348, which leaves the south-west corner
    // open.
    wall("plantFenceSouth", {372, 312}, {492, 312});
    wall("plantFenceWest", {340, 348}, {340, 468});
    // Enemy base with four helipads under mission 9's helicopters, barracks and a hangar.
    for (int i = 0; i < 4; ++i)
        objs.push_back(prop("baseHelipad" + std::to_string(i + 1), "Helipad",
                            {i % 2 ? 320.0f : 280.0f, 0, i < 2 ? -170.0f : -130.0f}));
    const vec4 drab{0.72f, 0.75f, 0.6f, 1};
    // The same house mesh as in the town, stretched: 1.8 by 0.65 by 1 of its 10 by 12.2 by 10
    // gives about 18 by 8 by 10, matching the collider.
    objs.push_back(
        solid("baseBarracks1", "House", {245, 0, -226}, {18, 8, 10}, 0, {1.8f, 0.65f, 1.0f}, drab));
    objs.push_back(
        solid("baseBarracks2", "House", {272, 0, -226}, {18, 8, 10}, 0, {1.8f, 0.65f, 1.0f}, drab));
    objs.push_back(
        solid("baseBarracks3", "House", {350, 0, -226}, {18, 8, 10}, 0, {1.8f, 0.65f, 1.0f}, drab));
    objs.push_back(
        solid("baseHangar", "Hangar", {362, 0, -125}, {25, 12, 30}, 0, vec3(1.0f), {0.8f, 0.85f, 0.75f, 1}));
    objs.push_back(solid("baseWatchTower", "ControlTower", {236, 0, -120}, {8, 20, 8}, 0, vec3(0.8f),
                         {0.8f, 0.85f, 0.75f, 1}));
    // Far east: the enemy airfield by the runway (x 450 … 750 at z 0) and the launch base.
    const vec4 steel{0.75f, 0.78f, 0.8f, 1};
    objs.push_back(solid("eastHangar1", "Hangar", {560, 0, 48}, {25, 12, 30}, 180, vec3(1.0f), steel));
    objs.push_back(solid("eastHangar2", "Hangar", {595, 0, 48}, {25, 12, 30}, 180, vec3(1.0f), steel));
    objs.push_back(
        solid("eastControlTower", "ControlTower", {660, 0, 42}, {10, 25, 10}, 180, vec3(1.0f), steel));
    objs.push_back(solid("eastFuelTank1", "FuelTank", {700, 0, -60}, {8, 8.4f, 8}));
    objs.push_back(solid("eastFuelTank2", "FuelTank", {712, 0, -60}, {8, 8.4f, 8}));
    objs.push_back(solid("eastCommandPost", "Cube", {770, 0, -170}, {14, 8, 10}));
    // solid puts the model's origin on the ground, but the cube is centred on its origin, so it is
    // raised by half its height of 8 and scaled to the collider's size. The list of name and value
    // pairs replaces the whole transform.
    objs.back()["children"][0]["transform"] = {{"position", arr(vec3(0, 4, 0))},
                                               {"scale", arr(vec3(14, 8, 10))}};
    objs.back()["children"][0]["components"][0]["color"] = arr(vec4(0.5f, 0.52f, 0.45f, 1));
    objs.push_back(solid("launchBlockhouse", "Cube", {690, 0, 172}, {10, 4, 8}));
    objs.back()["children"][0]["transform"] = {{"position", arr(vec3(0, 2, 0))},
                                               {"scale", arr(vec3(10, 4, 8))}};
    objs.back()["children"][0]["components"][0]["color"] = arr(vec4(0.55f, 0.55f, 0.52f, 1));
    objs.push_back(solid("launchFuelTank", "FuelTank", {752, 0, 218}, {8, 8.4f, 8}, 0, vec3(1.0f),
                         {1.0f, 0.8f, 0.75f, 1}));
    return objs;
}

// ---- roads, bridges, trees, rocks, light --------------------------------------------------------

Json scenery(Writer& w) {
    // Needs the keepouts the town has added, so it is built after it.
    Json objs = Json::array();
    Json settings = object("RenderSettings", {0, 0, 0});
    Json rs;
    rs["type"] = "RenderSettings";
    rs["ambientIntensity"] = 0.35;
    rs["ambientColor"] = arr(vec3(0.85f, 0.9f, 1.0f));
    rs["fogColor"] = arr(vec3(0.76f, 0.84f, 0.92f));
    rs["fogStart"] = 700;
    rs["fogEnd"] = 2600;
    rs["skyMaterial"] = "daySky";
    addComponent(settings, rs);
    objs.push_back(settings);

    // Roads as dark strips; where a road crosses the river a bridge carries it.
    int n = 1;
    // Lengthens each strip by one width, half at either end, so that neighbouring strips overlap
    // and fill the corner at a bend: a 100 m segment 10 wide becomes 110 long. Pieces under a
    // metre are dropped and use up no number.
    const auto strip = [&](vec2 a, vec2 b, float width) {
        const vec2 d = b - a, mid = (a + b) * 0.5f;
        const float len = glm::length(d);
        if (len < 1.0f)
            return;
        objs.push_back(prop("road" + two(n++), "Cube", {mid.x, 0, mid.y}, glm::degrees(std::atan2(d.x, d.y)),
                            {width, 0.2f, len + width}, asphalt));
    };
    for (const Road& road : w.ground.roads())
        for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
            vec2 a = road.points[i], b = road.points[i + 1];
            const float bridgeHalf = 32.0f;
            // True only if the ends lie strictly on opposite sides of the river and have exactly
            // the same z. A slanted segment, or one with an end on the river line, is laid as one
            // unbroken strip.
            const bool crosses = (a.x - Ground::riverX) * (b.x - Ground::riverX) < 0.0f && a.y == b.y;
            if (crosses) {
                // Puts the western end first, so that a joins the near side of the gap and b the
                // far side, whichever way the road was drawn.
                if (a.x > b.x)
                    std::swap(a, b);
                strip(a, {Ground::riverX - bridgeHalf, a.y}, road.width);
                strip({Ground::riverX + bridgeHalf, a.y}, b, road.width);
            } else {
                strip(a, b, road.width);
            }
        }
    // Listed by hand and not derived from the crossings above: a road moved to another z needs its
    // bridge moved here as well.
    const std::pair<const char*, float> bridges[] = {
        {"bridgeNorth", 285}, {"bridgeMiddle", 165}, {"bridgeSouth", -250}};
    for (const auto& [name, z] : bridges)
        objs.push_back(prop(name, "Bridge", {Ground::riverX, 0, z}));

    // Woods on the hills: a jittered grid, thinned by a slow noise, never on flat ground.
    Lcg rng{4242u};
    int trees = 1, rocks = 1;
    for (float gz = -490; gz < 590; gz += 32)
        for (float gx = -690; gx < 890; gx += 32) {
            // The jitter of up to 26 in a cell of 32 keeps things from neighbouring cells at least
            // 6 m apart.
            const vec2 at{gx + rng.range(0, 26), gz + rng.range(0, 26)};
            // All six draws of a cell are taken before any test, so a cell that is rejected uses
            // as many as one that is planted. Keep it so: changing a rule or a keepout then
            // affects only the cells concerned.
            const float pick = rng.next(), kind = rng.next(), yaw = rng.range(0, 360),
                        size = rng.range(1.1f, 1.9f);
            // Swings between 0.1 and 1, so after the factor of 0.75 below the chance of a tree
            // runs from 7.5 % to 75 %. The slow waves make thick and thin patches of wood.
            const float density =
                0.55f + 0.45f * std::sin(at.x * 0.009f + 1.0f) * std::cos(at.y * 0.011f - 0.4f);
            if (w.ground.flatness(at.x, at.y) > 0.1f || std::abs(at.x - Ground::riverX) < 45.0f)
                continue;
            if (!w.clear(at, 3.0f))
                continue;
            const float h = w.groundAt(at);
            // Height difference over a 10 m square divided by 10, so a rise of 5 m counts as 0.5.
            const float slope = w.unevenness(at, 5.0f) / 10.0f;
            if (slope > 1.0f || h > 95.0f)
                continue;
            // One draw decides between tree, rock and nothing. Trees take the low end, at most up
            // to 0.75, and rocks the top: above 0.97 anywhere, above 0.85 on steep ground. The two
            // ranges can't overlap.
            if (pick < density * 0.75f) {
                // Above 18 m only pines grow; lower down about 35 % are pines and the rest broad
                // trees.
                const bool pine = h > 18.0f || kind < 0.35f;
                objs.push_back(prop(std::string(pine ? "pine" : "tree") + std::to_string(trees++),
                                    pine ? "Pine" : "Tree", {at.x, h - 0.3f, at.y}, yaw, vec3(size)));
            } else if (pick > 0.97f || (slope > 0.5f && pick > 0.85f)) {
                objs.push_back(prop("rock" + std::to_string(rocks++), "Rock", {at.x, h - 0.5f, at.y}, yaw,
                                    vec3(size * 1.6f)));
            }
        }
    std::cerr << "mapgen: " << trees - 1 << " trees, " << rocks - 1 << " rocks\n";
    return objs;
}

} // namespace

// Returns false if any file could not be written. The &= doesn't short-circuit, so the remaining
// files are still built and written after a failure.
bool writeScenery(const Ground& ground, const std::string& contentDir) {
    Writer w{ground, {}};
    // Everything a mission places on the ground or flies low over, and the existing buildings.
    const std::vector<Keepout> fixed = {
        {{-340, 285}, 27}, {{-215, 165}, 25}, {{-270, -264}, 23}, {{-420, 120}, 15}, {{-400, -120}, 15},
        {{-330, 20}, 14},  {{-190, 285}, 8},  {{-190, -250}, 8},  {{-430, 60}, 8},   {{-360, -40}, 8},
        {{-300, 200}, 8},  {{-460, -200}, 8}, {{-280, -150}, 8},  {{120, 60}, 8},    {{200, -120}, 8},
        {{280, 150}, 8},   {{350, -40}, 8},   {{420, 80}, 8},     {{-380, 60}, 6},   {{-380, -100}, 6},
        {{-350, 20}, 6},   {{-350, -40}, 6},  {{-330, 80}, 6},    {{-330, -120}, 6}, {{-330, 0}, 30},
        {{-480, 40}, 6},   {{-480, -80}, 6},  {{-470, -80}, 5},   {{90, -200}, 14},  {{-33, -200}, 14},
        {{410, 394}, 80},  {{300, -150}, 40}, {{230, -60}, 8},    {{260, -100}, 8},  {{720, 200}, 20},
        {{740, -150}, 10}, {{620, -95}, 12},  {{-525, -120}, 8},  {{-97, 90}, 8},    {{-106, 90}, 6},
        {{-570, 40}, 8},   {{-570, -60}, 18}, {{-570, -110}, 18},
    };
    // Has to be filled before the first region is built; the town then appends to this copy.
    w.keepouts = fixed;
    bool ok = true;
    const std::string dir = contentDir + "/scenes/Level1/";
    ok &= writeJson(dir + "airfield.json", file(airfield(w)));
    ok &= writeJson(dir + "town.json", file(town(w)));
    ok &= writeJson(dir + "gorge.json", file(gorge(w)));
    ok &= writeJson(dir + "enemyside.json", file(enemySide()));
    ok &= writeJson(dir + "scenery.json", file(scenery(w)));
    return ok;
}

// Returns the clouds as list entries joined by commas, with neither brackets nor a final newline,
// so the caller has to place them inside a JSON array.
std::string cloudChildrenText() {
    // The "clouds" object sits at (100, 150, 50); the clouds float at 230 … 290 m, above the free
    // camera's line of sight (it looks down from 200 m) and in the follow cameras' sky.
    Lcg rng{99u};
    std::string out;
    for (int i = 0; i < 18; ++i) {
        const vec3 world{rng.range(-900, 1100), rng.range(230, 290), rng.range(-700, 800)};
        const float size = rng.range(1.4f, 3.0f);
        // The draw is in world space; subtracting the parent's position makes it local, so (100,
        // 250, 50) becomes (0, 100, 0). If the parent moves, this offset has to follow. The height
        // scale is cut to 0.55 to flatten the cloud.
        Json c = prop("cloud" + two(i + 1), "Cloud", world - vec3(100, 150, 50), rng.range(0, 360),
                      {size, size * 0.55f, size});
        out += (i ? ",\n" : "") + std::string("        ") + oneLine(c);
    }
    return out;
}

std::string terrainComponentText(const Ground& ground) {
    // Must hold at least width * depth heights, stored row by row, since the loops below index it
    // without a check.
    const std::vector<float> h = ground.samples();
    std::ostringstream out;
    out << "{\"type\": \"TerrainCollider\", \"width\": " << Ground::width << ", \"depth\": " << Ground::depth
        << ", \"cellSize\": " << Ground::cell << ", \"origin\": [" << Ground::originX - 100.0f << ", 0, "
        << Ground::originZ - 50.0f << "],\n        \"heights\": [\n";
    for (int r = 0; r < Ground::depth; ++r) {
        out << "          ";
        for (int c = 0; c < Ground::width; ++c) {
            const float v = h[static_cast<std::size_t>(r * Ground::width + c)];
            // Heights are rounded to two decimals, which keeps the text short. A comma follows
            // each value except the very last of the last row, because JSON allows no trailing
            // comma.
            out << oneLine(num(v)) << (c + 1 < Ground::width || r + 1 < Ground::depth ? "," : "");
            if (c + 1 < Ground::width)
                out << " ";
        }
        out << "\n";
    }
    out << "        ]}";
    return out.str();
}

} // namespace mapgen
