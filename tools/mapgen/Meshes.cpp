/*
 * Builds the game's models out of simple coloured solids and writes each one as a JSON file,
 * together with four sky and water materials. A builder function fills a fresh Mesh through its
 * shape methods, which append parts to a JSON array; writeMeshes then runs the builders from a
 * name table and hands each result to writeJson. Parts are placed by their centre with y up,
 * vehicles and aircraft face +z, and turns are in degrees. Builders share nothing but constants
 * and small helpers, so one model can change without touching another. Paint, windows and markings
 * are thin solids that stick out slightly from the body, because faces lying in the same plane
 * would flicker.
 */
#include "Meshes.h"

#include "Emit.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace mapgen {
namespace {

using glm::vec3;
using glm::vec4;

// Rounds to three decimals in double, so 0.1f is written as 0.1 and not as 0.10000000149. Anything
// smaller than 0.0005 becomes 0, which sets the finest detail a part can have.
Json num(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}
Json arr(vec3 v) {
    return Json::array({num(v.x), num(v.y), num(v.z)});
}
// An opaque colour is written as three numbers and a see-through one as four. The drone's rotor
// discs, with alpha 0.8, keep their fourth number.
Json colour(vec4 c) {
    if (c.a >= 1.0f)
        return arr(vec3(c));
    return Json::array({num(c.r), num(c.g), num(c.b), num(c.a)});
}

// A mesh under construction: each call adds one part.
struct Mesh {
    // Starts as an array because a default Json is null, and a mesh without parts would then be
    // written as null instead of [].
    Json parts = Json::array();

    // Appends one part and returns a reference to it inside parts, so the shape method can add its
    // own dimensions. The reference must be used before the next add, since a later push_back may
    // move the elements. Json keeps keys in insertion order, so the statements here also set the
    // order in the file: shape, position, rotation, color, emissive, then dimensions.
    Json& add(const char* shape, vec3 p, vec3 rot, vec4 c, bool glow) {
        Json j;
        j["shape"] = shape;
        j["position"] = arr(p);
        // A part that isn't turned gets no rotation key. The comparison is exact, so even a tiny
        // angle is written.
        if (rot != vec3(0.0f))
            j["rotation"] = arr(rot);
        parts.push_back(j);
        // push_back stored a copy, so later keys have to go through this reference; setting them
        // on j would have no effect on the mesh.
        Json& last = parts.back();
        last["color"] = colour(c);
        if (glow)
            last["emissive"] = true;
        return last;
    }
    // The size holds full extents, not half ones: a box 5 high that should stand on the ground
    // needs its centre at y 2.5.
    void box(vec3 p, vec3 size, vec4 c, vec3 rot = {}, bool glow = false) {
        Json& j = add("box", p, rot, c, glow);
        j["size"] = arr(size);
    }
    void wedge(vec3 p, vec3 size, vec4 c, vec3 rot = {}) {
        Json& j = add("wedge", p, rot, c, false);
        j["size"] = arr(size);
    }
    // The axis runs along y until rot turns it, and p is the middle of the height. To make a
    // cylinder glow, rot and seg must be spelled out as well, since glow comes last.
    void cyl(vec3 p, float r, float h, vec4 c, vec3 rot = {}, int seg = 12, bool glow = false) {
        Json& j = add("cylinder", p, rot, c, glow);
        j["radius"] = num(r);
        j["height"] = num(h);
        // Only counts other than 12 are written, so a missing key has to mean 12 to the reader of
        // the file. The default argument and this test must change together.
        if (seg != 12)
            j["segments"] = seg;
    }
    // Placed by the middle of its height like a cylinder, with the tip towards +y before turning.
    // A cone 8 high that sits on a body ending at y 32 therefore goes to y 36.
    void cone(vec3 p, float r, float h, vec4 c, vec3 rot = {}, int seg = 12) {
        Json& j = add("cone", p, rot, c, false);
        j["radius"] = num(r);
        j["height"] = num(h);
        if (seg != 12)
            j["segments"] = seg;
    }
    // The default here is 10 while the omitted value is still 12, so an ordinary sphere writes its
    // segments and one with 12 does not.
    void sphere(vec3 p, float r, vec4 c, int seg = 10, bool glow = false) {
        Json& j = add("sphere", p, {}, c, glow);
        j["radius"] = num(r);
        if (seg != 12)
            j["segments"] = seg;
    }
};

// Palette.
const vec4 white{0.95f, 0.95f, 0.93f, 1}, black{0.07f, 0.07f, 0.08f, 1}, dark{0.16f, 0.16f, 0.17f, 1};
// Like the rest of the palette these have alpha 1, so colour() writes them as three numbers.
const vec4 glass{0.45f, 0.65f, 0.85f, 1}, darkGlass{0.2f, 0.28f, 0.38f, 1}, metal{0.55f, 0.56f, 0.58f, 1};
const vec4 red{0.78f, 0.1f, 0.08f, 1}, yellow{0.95f, 0.78f, 0.12f, 1}, blue{0.12f, 0.22f, 0.6f, 1};
const vec4 ownGreen{0.32f, 0.42f, 0.22f, 1}, ownBrown{0.46f, 0.34f, 0.2f, 1},
    ownBelly{0.62f, 0.68f, 0.72f, 1};
const vec4 foeGrey{0.3f, 0.31f, 0.33f, 1}, foeBelly{0.55f, 0.57f, 0.6f, 1}, foeOlive{0.3f, 0.33f, 0.27f, 1};
const vec4 concrete{0.62f, 0.61f, 0.58f, 1}, brick{0.55f, 0.3f, 0.24f, 1}, roofRed{0.62f, 0.24f, 0.16f, 1};
const vec4 gold{0.9f, 0.72f, 0.25f, 1}, rubber{0.1f, 0.1f, 0.1f, 1}, wood{0.42f, 0.28f, 0.16f, 1};

// These follow the right-hand rule, so a positive turn about x carries +y to +z. A cone's tip goes
// the same way, which is why noses use alongZ and tails use backZ.
const vec3 alongZ{90, 0, 0};  // turns a cylinder/cone's +y axis to +z
const vec3 backZ{-90, 0, 0};  // ... to -z
const vec3 alongX{0, 0, -90}; // ... to +x

// Three stacked discs lying on a surface at height y (a roundel seen from above).
void roundelTop(Mesh& m, vec3 at, float r) {
    // All three discs start at height y, and each smaller one is 0.02 thicker, so the tops lie at
    // 0.04, 0.06 and 0.08 and the inner colours stay visible. With r 0.6 the radii are 0.6, 0.396
    // and 0.198.
    m.cyl(at + vec3(0, 0.02f, 0), r, 0.04f, blue, {}, 16);
    m.cyl(at + vec3(0, 0.03f, 0), r * 0.66f, 0.06f, white, {}, 16);
    m.cyl(at + vec3(0, 0.04f, 0), r * 0.33f, 0.08f, red, {}, 12);
}
// A straight cross: white border, black core; lying flat (top) or standing across x (side).
void crossTop(Mesh& m, vec3 at, float s) {
    // The white bars reach 0.025 above the given point and the black ones 0.04, so black wins
    // where they overlap. For s 1 the white border is 0.11 wide at the arm ends and 0.09 along
    // their sides.
    m.box(at, {s, 0.05f, s * 0.36f}, white);
    m.box(at, {s * 0.36f, 0.05f, s}, white);
    m.box(at + vec3(0, 0.01f, 0), {s * 0.78f, 0.06f, s * 0.18f}, black);
    m.box(at + vec3(0, 0.01f, 0), {s * 0.18f, 0.06f, s * 0.78f}, black);
}
// The cross runs right through the body, so one call can mark both sides. The width must be a
// little more than the body's: the enemy plane's fuselage is 1.0 across and gets 1.04, leaving
// white 0.02 and black 0.04 outside on each side.
void crossSide(Mesh& m, vec3 at, float s, float width) {
    m.box(at, {width, s, s * 0.36f}, white);
    m.box(at, {width, s * 0.36f, s}, white);
    m.box(at, {width + 0.04f, s * 0.78f, s * 0.18f}, black);
    m.box(at, {width + 0.04f, s * 0.18f, s * 0.78f}, black);
}
// The wheel's lowest point is at y -1.45, so a plane with this gear touches flat ground when its
// origin is 1.45 above it. Moving the wheel changes that height for both propeller planes.
void gear(Mesh& m, float x, float z) {
    m.box({x, -0.75f, z}, {0.1f, 0.8f, 0.12f}, metal);
    m.cyl({x, -1.15f, z}, 0.3f, 0.16f, rubber, alongX);
}

// The origin lies on the fuselage axis. The propeller is a mesh of its own with its own origin on
// the shaft, so it can turn while the body stays still.
Mesh playerPlane() {
    Mesh m;
    m.cyl({0, 0, -0.3f}, 0.55f, 5.0f, ownGreen, alongZ, 14);
    m.cyl({0, 0, 1.75f}, 0.6f, 0.9f, {0.25f, 0.3f, 0.2f, 1}, alongZ, 14);
    m.cone({0, 0.05f, -3.6f}, 0.55f, 1.6f, ownGreen, backZ, 14);
    m.box({0, -0.25f, 0.5f}, {8.2f, 0.18f, 1.7f}, ownGreen);
    // The loop mirrors one wing to the other, with s as the side. The brown patches are 0.19 thick
    // against the wing's 0.18, so they show 0.005 above and below it, and the roundel starts at y
    // -0.16, exactly the wing's top.
    for (float s : {-1.0f, 1.0f}) {
        m.box({s * 2.0f, -0.25f, 0.35f}, {1.8f, 0.19f, 1.0f}, ownBrown);
        m.box({s * 0.9f, -0.25f, 0.8f}, {0.9f, 0.19f, 0.7f}, ownBrown);
        m.cyl({s * 4.1f, -0.25f, 0.5f}, 0.85f, 0.18f, ownGreen, {}, 14);
        roundelTop(m, {s * 3.0f, -0.16f, 0.5f}, 0.6f);
        gear(m, s * 1.2f, 0.9f);
    }
    m.box({0, -0.36f, 0.5f}, {8.0f, 0.02f, 1.6f}, ownBelly);
    // fuselage roundels on both sides, a band through the body
    m.cyl({0, 0, -1.6f}, 0.38f, 1.16f, blue, alongX, 16);
    // The discs on the fuselage get longer as they get smaller: 1.16, 1.18 and 1.2 through a body
    // 1.1 wide. Each inner colour so ends 0.01 further out than the one around it.
    m.cyl({0, 0, -1.6f}, 0.25f, 1.18f, white, alongX, 16);
    m.cyl({0, 0, -1.6f}, 0.12f, 1.2f, red, alongX, 12);
    m.sphere({0, 0.48f, 0.1f}, 0.45f, glass);
    m.box({0, 0.5f, -0.75f}, {0.5f, 0.4f, 1.3f}, ownGreen);
    m.box({0, 0.05f, -3.7f}, {3.0f, 0.12f, 0.9f}, ownGreen);
    m.wedge({0, 0.6f, -3.8f}, {0.12f, 1.4f, 1.3f}, ownGreen);
    m.box({0, 0.6f, -4.35f}, {0.14f, 1.2f, 0.25f}, red);
    m.box({0, -0.55f, 1.2f}, {0.3f, 0.3f, 0.8f}, dark); // radiator scoop
    return m;
}

// The shaft is the z axis through the origin, so spinning the mesh about z keeps the blades
// centred. With no blades only the spinner is left.
Mesh propeller(vec4 spinner, vec4 tip, int blades) {
    Mesh m;
    m.cone({0, 0, 0.25f}, 0.3f, 0.7f, spinner, alongZ, 14);
    const float pi = 3.14159265f;
    for (int i = 0; i < blades; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(blades);
        // This is +y turned by a about z, the same turn that rot gives the blade in degrees; the
        // two must agree or the blades would not point away from the hub. With four blades, i = 1
        // gives a of 90 degrees, dir (-1, 0, 0) and a blade centred at x -0.8.
        const vec3 dir{-std::sin(a), std::cos(a), 0};
        const vec3 rot{0, 0, a * 180.0f / pi};
        m.box(dir * 0.8f + vec3(0, 0, -0.05f), {0.22f, 1.45f, 0.06f}, dark, rot);
        // The blade spans 0.075 to 1.525 from the shaft and the tip 1.275 to 1.525, so both end
        // together. The tip is 0.01 wider and thicker, which lets its colour cover the blade.
        m.box(dir * 1.4f + vec3(0, 0, -0.05f), {0.23f, 0.25f, 0.07f}, tip, rot);
    }
    return m;
}

Mesh enemyPlane() {
    Mesh m;
    m.cyl({0, 0, -0.4f}, 0.5f, 5.2f, foeGrey, alongZ, 14);
    m.cyl({0, 0, 1.7f}, 0.56f, 0.9f, yellow, alongZ, 14);
    m.cone({0, 0.05f, -3.75f}, 0.5f, 1.5f, foeGrey, backZ, 14);
    m.cyl({0, 0, -2.9f}, 0.52f, 0.35f, yellow, alongZ, 14);
    m.box({0, -0.2f, 0.4f}, {8.0f, 0.16f, 1.6f}, foeGrey);
    m.box({0, -0.29f, 0.4f}, {7.9f, 0.02f, 1.5f}, foeBelly);
    for (float s : {-1.0f, 1.0f}) {
        // The tip colour spans x 3.3 to 4.0, ending flush with the wing, and is 0.01 thicker than
        // it so the yellow shows above and below.
        m.box({s * 3.65f, -0.2f, 0.4f}, {0.7f, 0.17f, 1.6f}, yellow);
        crossTop(m, {s * 2.4f, -0.11f, 0.4f}, 1.3f);
        gear(m, s * 1.1f, 0.8f);
    }
    crossSide(m, {0, 0, -2.0f}, 0.9f, 1.04f);
    m.box({0, 0.55f, 0.0f}, {0.55f, 0.45f, 1.3f}, darkGlass);
    m.box({0, 0.79f, 0.0f}, {0.58f, 0.06f, 1.32f}, black);
    m.box({0, 0.05f, -3.8f}, {2.8f, 0.1f, 0.8f}, foeGrey);
    m.wedge({0, 0.6f, -3.9f}, {0.1f, 1.3f, 1.2f}, foeGrey);
    m.box({0, 0.7f, -4.2f}, {0.12f, 0.5f, 0.5f}, black);
    return m;
}

Mesh jet() {
    Mesh m;
    const vec4 body{0.45f, 0.48f, 0.5f, 1}, camo{0.32f, 0.36f, 0.3f, 1};
    m.cyl({0, 0, -0.5f}, 0.6f, 7.0f, body, alongZ, 14);
    m.cone({0, 0, 4.0f}, 0.6f, 2.0f, body, alongZ, 14);
    m.cone({0, 0, 3.9f}, 0.2f, 2.3f, red, alongZ, 8);
    m.cone({0, 0, -4.75f}, 0.6f, 1.5f, body, backZ, 14);
    m.cyl({0, 0, -5.55f}, 0.35f, 0.3f, dark, alongZ, 12);
    for (float s : {-1.0f, 1.0f}) {
        // The turn has the sign of the side, so both wings sweep back and mirror each other. The
        // right wing's outer end lands near x 4.44, z -1.42, which is where the tip tank below is
        // centred. Changing the angle or the span means moving the tank too.
        m.box({s * 2.4f, -0.25f, -0.6f}, {4.4f, 0.15f, 1.9f}, body, {0, s * 22.0f, 0});
        m.box({s * 2.0f, -0.17f, -0.5f}, {1.6f, 0.02f, 1.0f}, camo, {0, s * 22.0f, 0});
        m.cyl({s * 4.5f, -0.25f, -1.6f}, 0.32f, 2.0f, body, alongZ, 10);
        m.cone({s * 4.5f, -0.25f, -0.2f}, 0.32f, 0.8f, red, alongZ, 10);
        m.cyl({s * 0.72f, 0.1f, 0.4f}, 0.35f, 1.4f, dark, alongZ, 10);
        crossTop(m, {s * 2.8f, -0.17f, -1.0f}, 1.0f);
        m.box({s * 1.6f, 0.3f, -4.7f}, {2.0f, 0.1f, 1.0f}, body, {0, s * 15.0f, 0});
    }
    m.box({0, 0.62f, 2.0f}, {0.62f, 0.5f, 2.3f}, darkGlass);
    m.box({0, 0.4f, -1.5f}, {0.7f, 0.5f, 3.0f}, camo);
    m.wedge({0, 1.1f, -4.3f}, {0.12f, 2.0f, 1.8f}, body);
    crossSide(m, {0, 1.0f, -4.5f}, 0.8f, 0.16f);
    return m;
}

// The origin is inside the cabin and the skids reach down to y -1.58. Both rotors are separate
// meshes; the mast ends at y 1.8.
Mesh helicopter() {
    Mesh m;
    const vec4 body{0.3f, 0.34f, 0.3f, 1};
    m.box({0, 0, 0.4f}, {2.2f, 2.0f, 3.8f}, body);
    m.sphere({0, -0.1f, 2.4f}, 1.1f, darkGlass, 12);
    m.box({0, 1.15f, -0.1f}, {1.4f, 0.7f, 2.4f}, body);
    m.cyl({0, 1.55f, 0}, 0.15f, 0.5f, metal);
    m.cyl({0, 0.3f, -3.8f}, 0.35f, 5.0f, body, alongZ);
    m.cone({0, 0.3f, -1.6f}, 0.95f, 1.4f, body, backZ);
    m.wedge({0, 1.0f, -6.1f}, {0.12f, 1.6f, 1.0f}, body);
    m.box({0, 0.35f, -5.6f}, {1.8f, 0.08f, 0.6f}, body);
    m.box({0, -0.3f, 0.3f}, {3.6f, 0.12f, 0.7f}, body);
    for (float s : {-1.0f, 1.0f}) {
        m.cyl({s * 1.7f, -0.55f, 0.4f}, 0.25f, 1.3f, dark, alongZ, 10);
        m.cyl({s * 1.0f, -1.5f, 0.4f}, 0.08f, 4.0f, metal, alongZ, 6);
        m.box({s * 1.0f, -1.2f, 1.4f}, {0.08f, 0.6f, 0.08f}, metal);
        m.box({s * 1.0f, -1.2f, -0.6f}, {0.08f, 0.6f, 0.08f}, metal);
    }
    crossSide(m, {0, 0.3f, -3.6f}, 0.65f, 0.74f);
    crossSide(m, {0, 0.1f, 0.2f}, 1.0f, 2.24f);
    return m;
}

// Two bars crossing at the origin make four blades with a radius of 5. They spin about y without
// wobbling because the bars are centred on that axis.
Mesh mainRotor() {
    Mesh m;
    m.cyl({0, 0, 0}, 0.3f, 0.3f, metal);
    m.box({0, 0.1f, 0}, {10.0f, 0.08f, 0.4f}, dark);
    m.box({0, 0.1f, 0}, {0.4f, 0.08f, 10.0f}, dark);
    return m;
}

// Built around the x axis, so it has to spin about x, unlike the main rotor.
Mesh tailRotor() {
    Mesh m;
    m.cyl({0, 0, 0}, 0.12f, 0.2f, metal, alongX);
    m.box({0.05f, 0, 0}, {0.06f, 2.0f, 0.2f}, dark);
    m.box({0.05f, 0, 0}, {0.06f, 0.2f, 2.0f}, dark);
    return m;
}

// The origin is at ground level between the wheels: they have radius 0.42 and their centres at y
// 0.42. An aircraft mesh has its origin in the body instead.
Mesh jeepMesh() {
    Mesh m;
    const vec4 body{0.36f, 0.37f, 0.27f, 1};
    m.box({0, 0.85f, -0.2f}, {2.0f, 0.8f, 3.9f}, body);
    m.box({0, 1.05f, 1.45f}, {1.9f, 0.5f, 1.3f}, body);
    m.box({0, 1.3f, 1.45f}, {1.2f, 0.05f, 0.9f}, body);
    crossTop(m, {0, 1.32f, 1.45f}, 0.8f);
    m.box({0, 1.6f, 0.75f}, {1.9f, 0.6f, 0.07f}, glass);
    m.box({0, 2.0f, -0.5f}, {1.9f, 0.08f, 0.08f}, metal);
    for (float s : {-1.0f, 1.0f}) {
        m.box({s * 0.92f, 1.65f, -0.5f}, {0.08f, 0.7f, 0.08f}, metal);
        m.cyl({s * 1.0f, 0.42f, 1.4f}, 0.42f, 0.35f, rubber, alongX);
        m.cyl({s * 1.0f, 0.42f, -1.4f}, 0.42f, 0.35f, rubber, alongX);
        m.box({s * 0.45f, 1.45f, -0.3f}, {0.6f, 0.5f, 0.6f}, dark); // seats
    }
    m.cyl({0, 0.9f, -2.35f}, 0.4f, 0.3f, rubber, {90, 0, 0});
    m.box({0, 2.25f, -0.6f}, {0.12f, 0.12f, 1.2f}, black); // roof gun
    m.box({0, 2.05f, -0.8f}, {0.08f, 0.4f, 0.08f}, black);
    return m;
}

// Hull, turret and gun are three meshes so that each can be turned on its own. The hull stands on
// the ground plane and its roof is at y 1.6.
Mesh tankHull() {
    Mesh m;
    const vec4 body = foeOlive, track{0.13f, 0.13f, 0.12f, 1};
    m.box({0, 1.15f, -0.1f}, {2.6f, 0.9f, 6.0f}, body);
    m.wedge({0, 1.15f, 3.25f}, {2.6f, 0.9f, 0.7f}, body);
    for (float s : {-1.0f, 1.0f}) {
        // Wheels 0.8 wide run through a track 0.75 wide, so their ends show 0.025 on either side.
        // Their five centres go from z -2.4 to 2.4 in steps of 1.2.
        m.box({s * 1.65f, 0.6f, 0}, {0.75f, 1.1f, 6.8f}, track);
        m.box({s * 1.65f, 1.2f, 0}, {0.85f, 0.1f, 7.0f}, body);
        for (int i = 0; i < 5; ++i)
            m.cyl({s * 1.65f, 0.5f, -2.4f + 1.2f * static_cast<float>(i)}, 0.42f, 0.8f, metal, alongX, 10);
        // Each side has its own thin cross here, sunk into the hull wall at x 1.3, rather than one
        // bar through the whole tank.
        crossSide(m, {s * 1.31f, 1.15f, -1.6f}, 0.7f, 0.02f);
        m.box({s * 1.0f, 1.7f, -2.6f}, {0.5f, 0.2f, 0.6f}, dark);
    }
    return m;
}

// The turret's underside is at y 0, so the origin is where it rests on the hull and the y axis is
// where it turns.
Mesh tankTurret() {
    Mesh m;
    m.box({0, 0.4f, -0.2f}, {2.2f, 0.8f, 2.8f}, foeOlive);
    m.wedge({0, 0.4f, 1.5f}, {2.0f, 0.8f, 0.6f}, foeOlive);
    m.cyl({0.5f, 0.95f, -0.6f}, 0.4f, 0.35f, foeOlive);
    m.box({0, 0.4f, -1.75f}, {1.8f, 0.6f, 0.4f}, dark);
    m.cyl({-0.7f, 1.3f, -1.2f}, 0.03f, 1.6f, black, {}, 4);
    crossSide(m, {0, 0.45f, -0.3f}, 0.6f, 2.24f);
    return m;
}

// The origin lies behind the mantlet, which starts at z 1.15, so tilting the mesh swings the
// barrel about a point inside the turret. The muzzle is at z 5.4.
Mesh tankGun() {
    Mesh m;
    m.box({0, 0, 1.4f}, {0.6f, 0.5f, 0.5f}, foeOlive);
    m.cyl({0, 0, 3.3f}, 0.12f, 4.0f, foeOlive, alongZ, 10);
    m.cyl({0, 0, 5.2f}, 0.18f, 0.4f, dark, alongZ, 10);
    return m;
}

Mesh riverBoat() {
    Mesh m;
    const vec4 hull{0.36f, 0.38f, 0.41f, 1}, deck{0.28f, 0.29f, 0.3f, 1};
    m.box({0, 0.3f, -1.5f}, {5.6f, 2.2f, 16.0f}, hull);
    // A square turned by 45 degrees makes the pointed bow. Its half diagonal is 2.83, which fits
    // the hull's half width of 2.8, and its centre lies on the hull's front edge at z 6.5, so the
    // point reaches z 9.33.
    m.box({0, 0.3f, 6.5f}, {4.0f, 2.2f, 4.0f}, hull, {0, 45, 0});
    m.box({0, -0.05f, -1.5f}, {5.7f, 0.3f, 16.1f}, {0.45f, 0.15f, 0.1f, 1});
    m.box({0, 1.42f, -1.0f}, {5.0f, 0.06f, 17.0f}, deck);
    m.box({0, 2.5f, -2.5f}, {3.6f, 2.2f, 5.5f}, hull);
    m.box({0, 4.2f, -3.0f}, {3.0f, 1.4f, 3.0f}, hull);
    m.box({0, 4.3f, -3.0f}, {3.06f, 0.5f, 3.06f}, darkGlass);
    m.cyl({0, 6.4f, -3.6f}, 0.1f, 3.5f, metal, {}, 6);
    m.box({0, 7.6f, -3.6f}, {1.6f, 0.1f, 0.1f}, metal);
    m.cyl({0, 3.3f, 4.0f}, 1.2f, 3.6f, hull);
    m.cyl({0, 2.2f, -7.8f}, 0.5f, 1.8f, dark);
    for (float s : {-1.0f, 1.0f})
        crossSide(m, {s * 1.0f, 2.6f, -2.0f}, 1.4f, 1.64f);
    return m;
}

Mesh boatTurret() {
    Mesh m;
    m.cyl({0, 0.3f, 0}, 0.9f, 0.6f, {0.32f, 0.34f, 0.36f, 1});
    m.box({0, 1.0f, 0}, {1.6f, 1.0f, 1.3f}, {0.36f, 0.38f, 0.41f, 1});
    for (float s : {-1.0f, 1.0f})
        m.cyl({s * 0.28f, 1.1f, 1.6f}, 0.09f, 2.2f, dark, alongZ, 8);
    return m;
}

Mesh drone() {
    Mesh m;
    const vec4 shell{0.92f, 0.92f, 0.92f, 1}, grey{0.6f, 0.6f, 0.62f, 1};
    m.box({0, 0, 0}, {1.0f, 0.4f, 1.0f}, shell);
    m.box({0, 0.25f, 0}, {0.6f, 0.15f, 0.6f}, shell);
    // The arms cross at the centre and reach 1.35 along the diagonals, just past the motors at
    // (0.95, 0.95), which are 1.34 away. Longer arms need the motors moved as well.
    m.box({0, 0, 0}, {2.7f, 0.1f, 0.16f}, grey, {0, 45, 0});
    m.box({0, 0, 0}, {2.7f, 0.1f, 0.16f}, grey, {0, -45, 0});
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            m.cyl({sx * 0.95f, 0.12f, sz * 0.95f}, 0.1f, 0.2f, dark, {}, 8);
            m.cyl({sx * 0.95f, 0.24f, sz * 0.95f}, 0.5f, 0.03f, {0.8f, 0.8f, 0.82f, 0.8f}, {}, 16);
        }
    m.sphere({0, -0.3f, 0.3f}, 0.18f, black, 8);
    return m;
}

Mesh barrel() {
    Mesh m;
    const vec4 band{0.75f, 0.6f, 0.08f, 1};
    m.cyl({0, 0.8f, 0}, 0.6f, 1.6f, yellow, {}, 14);
    m.cyl({0, 0.35f, 0}, 0.62f, 0.08f, band, {}, 14);
    m.cyl({0, 1.25f, 0}, 0.62f, 0.08f, band, {}, 14);
    m.cyl({0, 1.61f, 0}, 0.5f, 0.03f, metal, {}, 14);
    for (float s : {-1.0f, 1.0f}) {
        // A square plate becomes a diamond by turning about its thin axis: x for the plates on the
        // sides, z for front and back. Any other axis would tilt it out of the barrel's surface.
        m.box({s * 0.6f, 0.8f, 0}, {0.04f, 0.42f, 0.42f}, black, {45, 0, 0});
        m.box({0, 0.8f, s * 0.6f}, {0.42f, 0.42f, 0.04f}, black, {0, 0, 45});
    }
    return m;
}

Mesh truck() {
    Mesh m;
    const vec4 body{0.33f, 0.35f, 0.28f, 1}, canvas{0.42f, 0.43f, 0.33f, 1};
    m.box({0, 0.75f, 0}, {2.0f, 0.4f, 6.8f}, dark);
    m.box({0, 1.75f, 2.2f}, {2.4f, 1.6f, 1.8f}, body);
    m.box({0, 2.15f, 3.11f}, {2.1f, 0.6f, 0.06f}, glass);
    m.box({0, 1.2f, 3.35f}, {2.2f, 0.7f, 0.5f}, body);
    m.box({0, 1.1f, -1.1f}, {2.5f, 0.3f, 4.6f}, body);
    m.box({0, 2.1f, -1.1f}, {2.4f, 1.8f, 4.4f}, canvas);
    crossSide(m, {0, 2.1f, -1.1f}, 1.0f, 2.44f);
    for (float s : {-1.0f, 1.0f})
        for (float z : {2.4f, -0.6f, -2.4f})
            m.cyl({s * 1.1f, 0.5f, z}, 0.5f, 0.4f, rubber, alongX);
    return m;
}

Mesh airportTurret() {
    Mesh m;
    const vec4 sand{0.58f, 0.54f, 0.42f, 1};
    m.box({0, 0.6f, 0}, {4.0f, 1.2f, 4.0f}, sand);
    m.cyl({0, 2.4f, 0}, 1.5f, 2.4f, ownGreen, {}, 14);
    m.box({0, 3.9f, 0}, {1.4f, 1.0f, 1.6f}, ownGreen);
    for (float s : {-1.0f, 1.0f})
        m.cyl({s * 0.3f, 4.0f, 2.2f}, 0.1f, 3.0f, dark, alongZ, 8);
    roundelTop(m, {0, 3.6f, 0}, 0.9f);
    return m;
}

Mesh missileTurret() {
    Mesh m;
    const vec4 sand{0.58f, 0.54f, 0.42f, 1};
    m.box({0, 0.6f, 0}, {4.0f, 1.2f, 4.0f}, sand);
    m.cyl({0, 2.0f, 0}, 1.2f, 1.6f, ownGreen, {}, 14);
    // A negative turn about x lifts the front, so the launcher points 15 degrees upwards. The
    // missile tips below use 75, which is the 90 that lays a cone along z less the same 15; the
    // two angles must change together.
    m.box({0, 3.6f, 0}, {2.6f, 1.6f, 3.2f}, ownGreen, {-15, 0, 0});
    for (float x : {-0.7f, 0.7f})
        for (float y : {3.2f, 4.0f})
            m.cone({x, y, 1.7f}, 0.25f, 0.6f, white, {75, 0, 0}, 8);
    return m;
}

Mesh missile() {
    Mesh m;
    m.cyl({0, 0, -0.2f}, 0.22f, 2.4f, white, alongZ, 10);
    m.cone({0, 0, 1.3f}, 0.22f, 0.6f, red, alongZ, 10);
    m.box({0, 0, -1.2f}, {0.9f, 0.05f, 0.4f}, metal);
    m.box({0, 0, -1.2f}, {0.05f, 0.9f, 0.4f}, metal);
    m.cyl({0, 0, -1.45f}, 0.16f, 0.1f, dark, alongZ, 10);
    return m;
}

Mesh rocket() {
    Mesh m;
    const vec4 body{0.85f, 0.85f, 0.85f, 1};
    m.cyl({0, 0, -0.1f}, 0.12f, 1.6f, body, alongZ, 10);
    m.cone({0, 0, 0.9f}, 0.12f, 0.4f, dark, alongZ, 10);
    m.box({0, 0, -0.8f}, {0.5f, 0.03f, 0.25f}, body);
    m.box({0, 0, -0.8f}, {0.03f, 0.5f, 0.25f}, body);
    return m;
}

// Unlike the small missiles this one stands upright on its origin. The nozzle fills y 0 to 2, the
// body 2 to 32 and the nose 32 to 40, so a change of one height shifts the centres of the parts
// above it.
Mesh bigRocket() {
    Mesh m;
    const vec4 body{0.86f, 0.86f, 0.82f, 1}, nose{0.35f, 0.4f, 0.3f, 1};
    m.cone({0, 1.0f, 0}, 1.6f, 2.0f, dark, {}, 16);
    m.cyl({0, 17.0f, 0}, 2.2f, 30.0f, body, {}, 18);
    m.cone({0, 36.0f, 0}, 2.2f, 8.0f, nose, {}, 18);
    for (float y : {10.0f, 24.0f})
        m.cyl({0, y, 0}, 2.25f, 1.2f, black, {}, 18);
    m.box({2.6f, 4.5f, 0}, {1.2f, 5.0f, 0.2f}, nose);
    m.box({-2.6f, 4.5f, 0}, {1.2f, 5.0f, 0.2f}, nose);
    m.box({0, 4.5f, 2.6f}, {0.2f, 5.0f, 1.2f}, nose);
    m.box({0, 4.5f, -2.6f}, {0.2f, 5.0f, 1.2f}, nose);
    return m;
}

Mesh bomb() {
    Mesh m;
    const vec4 body{0.3f, 0.33f, 0.25f, 1};
    m.cyl({0, 0, 0}, 0.22f, 1.0f, body, alongZ, 10);
    m.sphere({0, 0, 0.5f}, 0.22f, body, 8);
    m.cone({0, 0, -0.65f}, 0.22f, 0.3f, body, backZ, 10);
    m.box({0, 0, -0.75f}, {0.6f, 0.04f, 0.3f}, body);
    m.box({0, 0, -0.75f}, {0.04f, 0.6f, 0.3f}, body);
    m.cyl({0, 0, 0.2f}, 0.23f, 0.08f, yellow, alongZ, 10);
    return m;
}

// Both parts are emissive, and the streak trails behind the origin, from z -0.8 to 0.2, with the
// bright ball at its front.
Mesh bullet() {
    Mesh m;
    m.cyl({0, 0, -0.3f}, 0.1f, 1.0f, {1.0f, 0.75f, 0.3f, 1}, alongZ, 6, true);
    m.sphere({0, 0, 0.2f}, 0.16f, {1.0f, 0.95f, 0.6f, 1}, 6, true);
    return m;
}

Mesh coordinates() {
    Mesh m;
    m.box({0, 0.35f, 0}, {1.0f, 0.7f, 0.35f}, gold, {}, true);
    m.box({0, 0.72f, 0}, {0.3f, 0.06f, 0.08f}, dark);
    m.cyl({0.65f, 1.3f, 0}, 0.03f, 2.6f, metal, {}, 6);
    m.box({0.65f, 2.25f, -0.45f}, {0.04f, 0.6f, 0.9f}, red, {}, true);
    return m;
}

Mesh hotel() {
    Mesh m;
    const vec4 wall{0.86f, 0.8f, 0.68f, 1}, stone{0.52f, 0.48f, 0.44f, 1};
    m.box({0, 2.5f, 0}, {40.0f, 5.0f, 30.0f}, stone);
    m.box({0, 28.5f, 0}, {38.0f, 47.0f, 28.0f}, wall);
    m.box({0, 52.6f, 0}, {40.0f, 1.2f, 30.0f}, stone);
    m.box({-8, 54.2f, -3}, {12.0f, 2.2f, 8.0f}, metal);
    m.box({10, 53.7f, 6}, {4.0f, 1.2f, 4.0f}, metal);
    for (int f = 0; f < 11; ++f) {
        // Eleven window bands have their centres at y 8 to 48. Each floor uses two boxes through
        // the building: one comes 0.1 out of the front and back, the other 0.1 out of the sides.
        // Both stop 2 short of the corners, which leaves solid wall there.
        const float y = 8.0f + 4.0f * static_cast<float>(f);
        m.box({0, y, 0}, {34.0f, 1.7f, 28.2f}, darkGlass);
        m.box({0, y, 0}, {38.2f, 1.7f, 24.0f}, darkGlass);
    }
    m.box({0, 5.1f, 16.5f}, {12.0f, 0.4f, 3.0f}, red);
    m.box({0, 2.1f, 15.05f}, {6.0f, 4.0f, 0.2f}, dark);
    m.box({0, 50.0f, 14.2f}, {18.0f, 2.6f, 0.4f}, red);
    return m;
}

Mesh church() {
    Mesh m;
    const vec4 wall{0.93f, 0.92f, 0.88f, 1}, roof{0.25f, 0.45f, 0.35f, 1};
    m.box({0, 4.5f, -5.0f}, {24.0f, 9.0f, 24.0f}, wall);
    m.box({0, 9.0f, -5.0f}, {17.0f, 0.2f, 24.4f}, roof);
    m.box({0, 7.0f, -5.0f}, {16.0f, 14.0f, 26.0f}, wall);
    // A square beam turned by 45 degrees serves as a gable roof. Its half diagonal of 7.99 matches
    // the nave's half width of 8, and its centre is at the wall top, so the eaves meet the walls
    // and the ridge is near y 22. The lower half is hidden in the nave.
    m.box({0, 14.0f, -5.0f}, {11.3f, 11.3f, 26.4f}, roof, {0, 0, 45});
    m.cyl({0, 6.0f, -18.0f}, 6.0f, 12.0f, wall, {}, 16);
    m.sphere({0, 12.0f, -18.0f}, 3.0f, roof, 10);
    m.box({0, 14.0f, 13.0f}, {9.0f, 28.0f, 9.0f}, wall);
    m.cyl({0, 29.5f, 13.0f}, 3.6f, 3.0f, wall, {}, 14);
    m.sphere({0, 34.0f, 13.0f}, 4.2f, gold, 14);
    m.cone({0, 40.0f, 13.0f}, 2.6f, 8.0f, gold, {}, 14);
    m.box({0, 45.8f, 13.0f}, {0.3f, 3.5f, 0.3f}, gold);
    m.box({0, 46.6f, 13.0f}, {1.8f, 0.3f, 0.3f}, gold);
    for (float s : {-1.0f, 1.0f}) {
        m.cyl({s * 6.5f, 18.0f, -12.0f}, 1.4f, 3.0f, wall, {}, 12);
        m.sphere({s * 6.5f, 20.6f, -12.0f}, 1.9f, gold, 10);
        m.cone({s * 6.5f, 23.3f, -12.0f}, 1.0f, 3.0f, gold, {}, 10);
    }
    for (float z : {-12.0f, -6.0f, 0.0f})
        m.box({0, 10.0f, z}, {16.2f, 3.0f, 1.2f}, darkGlass);
    m.box({0, 20.0f, 13.0f}, {9.2f, 3.0f, 1.4f}, darkGlass);
    m.box({0, 20.0f, 13.0f}, {1.4f, 3.0f, 9.2f}, darkGlass);
    m.box({0, 2.5f, 17.55f}, {3.0f, 5.0f, 0.2f}, wood);
    return m;
}

Mesh landownerHouse() {
    Mesh m;
    const vec4 wall{0.92f, 0.83f, 0.55f, 1}, trim{0.96f, 0.95f, 0.9f, 1};
    m.box({0, 7.0f, 0}, {28.0f, 14.0f, 22.0f}, wall);
    m.box({0, 14.4f, 0}, {29.0f, 0.8f, 23.0f}, trim);
    // With four segments a cone becomes a pyramid, used here and on the tower as a hipped roof.
    // The 45 degree yaw turns the square base by half a corner step.
    m.cone({0, 18.8f, 0}, 17.5f, 8.0f, roofRed, {0, 45, 0}, 4);
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
        m.cyl({x, 5.0f, 12.6f}, 0.6f, 10.0f, trim, {}, 10);
    m.box({0, 10.6f, 12.8f}, {15.0f, 1.2f, 2.6f}, trim);
    m.wedge({0, 12.2f, 12.8f}, {15.0f, 2.0f, 2.6f}, trim, {0, 180, 0});
    for (float y : {4.0f, 10.0f})
        for (float x : {-11.0f, -8.0f, 8.0f, 11.0f})
            m.box({x, y, 0}, {1.4f, 2.4f, 22.2f}, darkGlass);
    m.box({0, 2.5f, 11.05f}, {2.4f, 5.0f, 0.2f}, wood);
    m.box({0, 32.0f, -4.0f}, {8.0f, 36.0f, 8.0f}, wall);
    // The trim spans y 49.7 to 51.3: it overlaps the tower's top at 50 and ends where the pyramid
    // begins. A taller tower means raising trim, roof and finial together.
    m.box({0, 50.5f, -4.0f}, {9.5f, 1.6f, 9.5f}, trim);
    for (float y : {24.0f, 34.0f, 44.0f}) {
        m.box({0, y, -4.0f}, {8.2f, 2.6f, 1.4f}, darkGlass);
        m.box({0, y, -4.0f}, {1.4f, 2.6f, 8.2f}, darkGlass);
    }
    m.cone({0, 55.8f, -4.0f}, 6.4f, 9.0f, roofRed, {0, 45, 0}, 4);
    m.cyl({0, 60.6f, -4.0f}, 0.1f, 1.6f, gold, {}, 6);
    return m;
}

Mesh house() {
    Mesh m;
    const vec4 wall{0.93f, 0.9f, 0.84f, 1};
    m.box({0, 3.5f, 0}, {10.0f, 7.0f, 10.0f}, wall);
    // The same turned beam as on the church: its half diagonal is 5.23 against a wall half width
    // of 5, so the eaves overhang by 0.23.
    m.box({0, 7.0f, 0}, {7.4f, 7.4f, 10.6f}, roofRed, {0, 0, 45});
    for (float x : {-2.8f, 2.8f}) {
        m.box({x, 4.6f, 0}, {1.4f, 1.4f, 10.1f}, darkGlass);
        // Here the loop's x is used as a z position, so the same two offsets place the windows of
        // the side walls.
        m.box({0, 4.6f, x}, {10.1f, 1.4f, 1.4f}, darkGlass);
    }
    m.box({0, 1.3f, 5.03f}, {1.6f, 2.6f, 0.1f}, wood);
    m.box({2.5f, 10.0f, -2.0f}, {1.0f, 3.0f, 1.0f}, brick);
    return m;
}

Mesh hangar() {
    Mesh m;
    const vec4 arch{0.56f, 0.6f, 0.55f, 1};
    // The arch is a whole cylinder lying along z with its axis at y -0.5, so only the upper part
    // shows above the ground. Its crown is at y 12, the height given to the roundel below, which
    // is flat and touches the curve only there.
    m.cyl({0, -0.5f, 0}, 12.5f, 30.0f, arch, alongZ, 20);
    for (float z : {-10.0f, 0.0f, 10.0f})
        m.cyl({0, -0.5f, z}, 12.6f, 0.4f, {0.45f, 0.48f, 0.44f, 1}, alongZ, 20);
    m.box({0, 4.5f, 15.02f}, {17.0f, 9.0f, 0.2f}, dark);
    m.box({0, 9.4f, 15.05f}, {17.6f, 0.5f, 0.2f}, yellow);
    roundelTop(m, {0, 12.0f, 5.0f}, 3.0f);
    return m;
}

Mesh controlTower() {
    Mesh m;
    m.box({0, 3.0f, 0}, {10.0f, 6.0f, 10.0f}, concrete);
    m.box({0, 13.0f, 0}, {5.0f, 14.0f, 5.0f}, white);
    m.box({0, 17.5f, 0}, {5.1f, 1.2f, 5.1f}, red);
    m.box({0, 19.7f, 0}, {10.0f, 0.6f, 10.0f}, white);
    m.box({0, 22.0f, 0}, {9.0f, 4.0f, 9.0f}, glass);
    m.box({0, 24.3f, 0}, {10.0f, 0.6f, 10.0f}, white);
    m.cyl({2.5f, 26.6f, 2.5f}, 0.1f, 4.0f, metal, {}, 6);
    m.sphere({2.5f, 28.7f, 2.5f}, 0.35f, red, 6, true);
    m.box({0, 2.0f, 5.05f}, {3.0f, 4.0f, 0.1f}, darkGlass);
    return m;
}

// Eight pieces of 1.5 make a boom 12 long, from z -6 to 6 about the centre. Even pieces are red
// and odd ones white, so the two ends differ in colour.
void boom(Mesh& m, vec3 centre) {
    for (int i = 0; i < 8; ++i)
        m.box(centre + vec3(0, 0, -5.25f + 1.5f * static_cast<float>(i)), {0.36f, 0.36f, 1.5f},
              i % 2 ? white : red);
}
Mesh barrierPost() {
    Mesh m;
    m.box({0, 1.5f, 0}, {0.6f, 3.0f, 0.6f}, {0.85f, 0.85f, 0.8f, 1});
    m.box({0, 2.5f, -0.7f}, {0.7f, 0.7f, 0.8f}, dark);
    m.box({0, 3.05f, 0}, {0.7f, 0.1f, 0.7f}, red);
    return m;
}
Mesh barrier() {
    // Takes the finished post and moves its parts to one end by editing the z of their stored
    // positions: the post goes from 0 to -6.5 and its dark box from -0.7 to -7.2. This has to come
    // before the boom and the far support are added, or they would be moved too.
    Mesh m = barrierPost();
    for (Json& p : m.parts)
        p["position"][2] = p["position"][2].get<float>() - 6.5f;
    boom(m, {0, 2.5f, 0});
    m.box({0, 1.1f, 6.2f}, {0.4f, 2.2f, 0.4f}, {0.85f, 0.85f, 0.8f, 1});
    return m;
}
// The boom alone, centred on the origin. It uses the same helper as the full barrier, so a change
// of stripes or length shows in both.
Mesh barrierPole() {
    Mesh m;
    boom(m, {0, 0, 0});
    return m;
}

Mesh crane() {
    Mesh m;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            m.box({sx * 1.1f, 20.0f, sz * 1.1f}, {0.3f, 40.0f, 0.3f}, yellow);
    // Bracing for two faces of the mast. The side brace sits 2 above the front one, so the struts
    // alternate every 2 from y 2 up to 40.
    for (int i = 0; i < 10; ++i) {
        const float y = 2.0f + 4.0f * static_cast<float>(i);
        m.box({0, y, 1.1f}, {2.4f, 0.2f, 0.2f}, yellow, {0, 0, 30});
        m.box({1.1f, y + 2.0f, 0}, {0.2f, 0.2f, 2.4f}, yellow, {30, 0, 0});
    }
    // The jib spans z -4 to 24 and the counter-jib -12 to -4, so they meet without overlapping.
    // The cable and hook hang at z 18, well inside the jib.
    m.box({0, 41.0f, 10.0f}, {1.4f, 1.4f, 28.0f}, yellow);
    m.box({0, 41.0f, -8.0f}, {1.4f, 1.0f, 8.0f}, yellow);
    m.box({0, 40.0f, -11.0f}, {2.6f, 2.6f, 2.6f}, concrete);
    m.box({1.9f, 38.8f, 1.0f}, {1.8f, 2.0f, 2.0f}, white);
    m.box({2.85f, 38.9f, 1.0f}, {0.1f, 1.0f, 1.6f}, darkGlass);
    m.cone({0, 44.2f, 0}, 1.3f, 5.0f, yellow, {0, 45, 0}, 4);
    m.cyl({0, 33.5f, 18.0f}, 0.05f, 14.0f, dark, {}, 4);
    m.box({0, 26.2f, 18.0f}, {0.7f, 0.9f, 0.7f}, red);
    return m;
}

Mesh smokeStack() {
    Mesh m;
    m.box({0, 3.0f, 0}, {12.0f, 6.0f, 12.0f}, brick);
    m.cyl({0, 19.0f, 0}, 3.0f, 26.0f, concrete, {}, 16);
    // The bands are only 0.06 wider in radius than the stack, enough to show their colour over the
    // concrete.
    for (float y : {23.0f, 28.0f})
        m.cyl({0, y, 0}, 3.06f, 2.0f, red, {}, 16);
    m.cyl({0, 31.7f, 0}, 3.2f, 0.6f, dark, {}, 16);
    return m;
}

Mesh plantHall() {
    Mesh m;
    const vec4 wall{0.58f, 0.62f, 0.66f, 1}, tank{0.55f, 0.62f, 0.48f, 1};
    m.box({0, 9.0f, 0}, {50.0f, 18.0f, 30.0f}, wall);
    for (float x : {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f})
        m.wedge({x, 20.5f, 0}, {30.0f, 5.0f, 10.0f}, {0.45f, 0.47f, 0.5f, 1}, {0, 90, 0});
    m.box({0, 13.0f, 0}, {48.0f, 2.0f, 30.2f}, darkGlass);
    m.box({0, 0.6f, 0}, {50.4f, 1.2f, 30.4f}, {0.85f, 0.72f, 0.1f, 1});
    for (float x : {-18.0f, -9.5f})
        m.cyl({x, 24.0f, 8.0f}, 3.5f, 12.0f, tank, {}, 16);
    m.cyl({0, 24.0f, 0}, 1.4f, 12.0f, brick, {}, 12);
    m.cyl({0, 29.7f, 0}, 1.6f, 0.6f, dark, {}, 12);
    m.cyl({0, 14.5f, 15.6f}, 0.5f, 46.0f, metal, alongX, 8);
    m.cyl({0, 16.0f, 15.6f}, 0.5f, 46.0f, {0.7f, 0.3f, 0.15f, 1}, alongX, 8);
    m.box({-12.0f, 4.0f, 15.05f}, {8.0f, 8.0f, 0.3f}, dark);
    m.box({12.0f, 4.0f, 15.05f}, {8.0f, 8.0f, 0.3f}, dark);
    return m;
}

Mesh tunnel() {
    Mesh m;
    m.box({-9.5f, 10.0f, 0}, {5.0f, 20.0f, 10.0f}, concrete);
    m.box({9.5f, 10.0f, 0}, {5.0f, 20.0f, 10.0f}, concrete);
    m.box({0, 17.0f, 0}, {14.0f, 6.0f, 10.0f}, concrete);
    // The opening is a dark solid, not a hole. A black cylinder gives the arch and the box below
    // fills it down to the ground; both fit the gap of 14 between the pillars and touch the lintel
    // at y 14. The shift of 0.2 in z brings the black in front of the concrete.
    m.cyl({0, 7.0f, 0.2f}, 7.0f, 10.0f, black, alongZ, 16);
    m.box({0, 3.5f, 0.2f}, {14.0f, 7.0f, 10.0f}, black);
    m.box({0, 19.0f, 5.2f}, {24.0f, 2.0f, 0.6f}, {0.5f, 0.5f, 0.48f, 1});
    for (float x : {-4.5f, 0.0f, 4.5f})
        m.box({x, 15.0f, 5.1f}, {2.8f, 0.8f, 0.2f}, {1.0f, 0.85f, 0.5f, 1}, {}, true);
    return m;
}

Mesh helipad() {
    Mesh m;
    m.cyl({0, 0.15f, 0}, 12.0f, 0.3f, {0.45f, 0.45f, 0.46f, 1}, {}, 24);
    // The discs rise by 0.02 from one to the next, so the grey one on top leaves a yellow ring
    // between radius 9.2 and 10.
    m.cyl({0, 0.16f, 0}, 10.0f, 0.32f, yellow, {}, 24);
    m.cyl({0, 0.17f, 0}, 9.2f, 0.34f, {0.45f, 0.45f, 0.46f, 1}, {}, 24);
    m.box({-2.6f, 0.2f, 0}, {1.3f, 0.36f, 8.0f}, white);
    m.box({2.6f, 0.2f, 0}, {1.3f, 0.36f, 8.0f}, white);
    m.box({0, 0.2f, 0}, {5.2f, 0.36f, 1.3f}, white);
    for (int i = 0; i < 8; ++i) {
        // The step is 45 degrees in radians, so eight lamps close the circle. For i = 1 the lamp
        // is at about (7.99, 7.99), 11.3 from the middle and inside the pad's edge at 12.
        const float a = 0.785398f * static_cast<float>(i);
        m.box({11.3f * std::cos(a), 0.4f, 11.3f * std::sin(a)}, {0.4f, 0.4f, 0.4f}, {1.0f, 0.6f, 0.2f, 1}, {},
              true);
    }
    return m;
}

Mesh launchPad() {
    Mesh m;
    const vec4 slab{0.56f, 0.56f, 0.54f, 1}, tower{0.72f, 0.27f, 0.12f, 1};
    // Four slabs surround an open square from -5 to 5 in both directions, with a low black floor
    // in it. One large slab would close that pit.
    m.box({-8.5f, 0.6f, 0}, {7.0f, 1.2f, 24.0f}, slab);
    m.box({8.5f, 0.6f, 0}, {7.0f, 1.2f, 24.0f}, slab);
    m.box({0, 0.6f, -8.5f}, {10.0f, 1.2f, 7.0f}, slab);
    m.box({0, 0.6f, 8.5f}, {10.0f, 1.2f, 7.0f}, slab);
    m.box({0, 0.05f, 0}, {10.0f, 0.1f, 10.0f}, black);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Four legs stand 1.3 to each side of the tower's axis at x -8. The platforms, braces
            // and arms below use the same axis, so the tower moves only if all of them do.
            m.box({-8.0f + sx * 1.3f, 22.0f, sz * 1.3f}, {0.4f, 44.0f, 0.4f}, tower);
            m.box({sx * 3.0f, 2.5f, sz * 3.0f}, {0.8f, 2.6f, 0.8f}, dark);
        }
    for (float y : {6.0f, 14.0f, 22.0f, 30.0f, 38.0f}) {
        m.box({-8.0f, y, 0}, {3.0f, 0.4f, 3.0f}, tower);
        m.box({-8.0f, y + 2.0f, 1.3f}, {2.6f, 0.2f, 0.2f}, tower, {0, 0, 35});
    }
    for (float y : {12.0f, 26.0f, 36.0f})
        m.box({-5.0f, y, 0}, {3.6f, 0.6f, 1.0f}, tower);
    m.sphere({-8.0f, 44.4f, 0}, 0.4f, red, 6, true);
    return m;
}

Mesh streetLight() {
    Mesh m;
    m.cyl({0, 0.3f, 0}, 0.3f, 0.6f, dark, {}, 8);
    m.cyl({0, 4.0f, 0}, 0.13f, 8.0f, {0.3f, 0.32f, 0.34f, 1}, {}, 8);
    m.box({0, 8.0f, 0.7f}, {0.14f, 0.14f, 1.6f}, {0.3f, 0.32f, 0.34f, 1});
    m.box({0, 7.9f, 1.4f}, {0.5f, 0.25f, 0.8f}, {0.3f, 0.32f, 0.34f, 1});
    m.box({0, 7.76f, 1.4f}, {0.4f, 0.04f, 0.6f}, {0.8f, 0.8f, 0.7f, 1});
    return m;
}

// The street light's own lamp panel is not emissive; the light is this separate ball around its
// origin, so it can be placed apart from the pole.
Mesh lampGlow() {
    Mesh m;
    m.sphere({0, 0, 0}, 0.4f, {1.0f, 0.9f, 0.6f, 1}, 8, true);
    return m;
}

Mesh runwayLight() {
    Mesh m;
    m.cyl({0, 0.2f, 0}, 0.15f, 0.4f, dark, {}, 8);
    // This lamp is plain, without glow. A runway light that should shine needs an emissive part or
    // another mesh with it.
    m.sphere({0, 0.5f, 0}, 0.2f, {0.85f, 0.85f, 0.7f, 1}, 6);
    return m;
}

Mesh tree() {
    Mesh m;
    m.cyl({0, 2.0f, 0}, 0.35f, 4.0f, wood, {}, 8);
    m.sphere({0, 5.6f, 0}, 2.6f, {0.24f, 0.44f, 0.17f, 1}, 10);
    m.sphere({1.3f, 4.6f, 0.8f}, 2.0f, {0.3f, 0.5f, 0.2f, 1}, 8);
    m.sphere({-1.2f, 4.8f, -0.7f}, 1.9f, {0.27f, 0.47f, 0.18f, 1}, 8);
    return m;
}

Mesh pine() {
    Mesh m;
    m.cyl({0, 1.5f, 0}, 0.3f, 3.0f, wood, {}, 8);
    // The three cones overlap, spanning y 2 to 6, 4.55 to 8.05 and 6.9 to 9.9, so no trunk shows
    // between them.
    m.cone({0, 4.0f, 0}, 2.6f, 4.0f, {0.12f, 0.3f, 0.15f, 1}, {}, 10);
    m.cone({0, 6.3f, 0}, 2.0f, 3.5f, {0.14f, 0.33f, 0.17f, 1}, {}, 10);
    m.cone({0, 8.4f, 0}, 1.3f, 3.0f, {0.16f, 0.36f, 0.19f, 1}, {}, 10);
    return m;
}

Mesh rock() {
    Mesh m;
    const vec4 grey{0.5f, 0.49f, 0.46f, 1};
    // The block's underside is at y -0.2 even before it is tilted, so the rock looks sunk into
    // level ground.
    m.box({0, 0.8f, 0}, {3.0f, 2.0f, 2.5f}, grey, {10, 20, 5});
    m.box({1.3f, 0.6f, 0.9f}, {2.0f, 1.6f, 2.0f}, {0.45f, 0.44f, 0.42f, 1}, {-15, 60, 10});
    m.sphere({-1.1f, 0.5f, -0.5f}, 1.1f, {0.55f, 0.54f, 0.5f, 1}, 7);
    return m;
}

// Centred on its origin, unlike the rock, so it turns about its middle and has to be lifted by
// about 4 to lie on the ground.
Mesh stone() {
    Mesh m;
    m.sphere({0, 0, 0}, 4.0f, {0.47f, 0.44f, 0.4f, 1}, 10);
    m.sphere({1.8f, 1.2f, 0.6f}, 2.6f, {0.42f, 0.4f, 0.37f, 1}, 8);
    m.sphere({-1.5f, -0.8f, -1.2f}, 2.8f, {0.5f, 0.47f, 0.43f, 1}, 8);
    return m;
}

Mesh cloud() {
    Mesh m;
    const vec4 c{1.0f, 1.0f, 1.0f, 1}, shade{0.88f, 0.9f, 0.93f, 1};
    // Overlapping balls of different sizes make one lump around the origin; the greyer ones sit
    // low on one side.
    m.sphere({0, 0, 0}, 10.0f, c, 12);
    m.sphere({11.0f, -2.0f, 3.0f}, 8.0f, c, 10);
    m.sphere({-10.0f, -3.0f, -2.0f}, 7.0f, shade, 10);
    m.sphere({4.0f, 5.0f, -4.0f}, 6.5f, c, 10);
    m.sphere({-3.0f, 1.0f, 8.0f}, 7.0f, c, 10);
    m.sphere({-17.0f, -5.0f, 2.0f}, 5.0f, shade, 8);
    return m;
}

Mesh waterPlane() {
    Mesh m;
    // A unit square to be stretched by the object's scale. Its thickness of 0.001 is the smallest
    // step num() keeps; 0.0004 would be written as 0.
    m.box({0, 0, 0}, {1.0f, 0.001f, 1.0f}, {1, 1, 1, 1});
    return m;
}

// Shows nothing: hangs under the ground, for solid objects meant to be unseen (the half-way barrier).
Mesh invisible() {
    // One tiny box is kept so the mesh still has a part. Its depth of 200 counts from the object's
    // origin, so raising the object, or scaling it down in y, brings the box nearer to the
    // surface.
    Mesh m;
    m.box({0, -200.0f, 0}, {0.01f, 0.01f, 0.01f}, {0, 0, 0, 1});
    return m;
}

Mesh cube() {
    Mesh m;
    m.box({0, 0, 0}, {1.0f, 1.0f, 1.0f}, {1, 1, 1, 1});
    return m;
}

// A runway in unit size (the object's scale gives length and width); `alongX` for east-west strips.
Mesh runwaySurface(bool alongXAxis) {
    Mesh m;
    // Takes positions and sizes across and along the strip and swaps them into x and z, so one
    // layout serves both directions. Half of h is used as the centre, which puts every underside
    // at y 0; paint at 0.12 therefore lies 0.02 above the asphalt at 0.1.
    const auto put = [&](float across, float along, float w, float l, vec4 c, float h) {
        if (alongXAxis)
            m.box({along, h * 0.5f, across}, {l, h, w}, c);
        else
            m.box({across, h * 0.5f, along}, {w, h, l}, c);
    };
    put(0, 0, 1.0f, 1.0f, {0.2f, 0.2f, 0.22f, 1}, 0.1f);
    // Ten centre dashes run from -0.45 to 0.45. All lengths are fractions of the strip: scaled to
    // 400 m, a dash is 16 m with gaps of 24 m, and the rounding to 0.001 amounts to 0.4 m.
    for (int i = 0; i < 10; ++i)
        put(0, -0.45f + 0.1f * static_cast<float>(i), 0.03f, 0.04f, white, 0.12f);
    for (float s : {-1.0f, 1.0f}) {
        put(s * 0.46f, 0, 0.015f, 0.98f, white, 0.12f);
        // Six threshold stripes at each end, from -0.375 to 0.375 across, which stays inside the
        // edge lines at 0.46.
        for (int i = 0; i < 6; ++i)
            put(-0.375f + 0.15f * static_cast<float>(i), s * 0.47f, 0.07f, 0.03f, white, 0.12f);
    }
    return m;
}

Mesh bridge() {
    Mesh m;
    const vec4 c{0.58f, 0.56f, 0.52f, 1};
    // The deck's top sits just above the road so vehicles drive over it at ground height.
    m.box({0, -0.2f, 0}, {64.0f, 0.7f, 11.0f}, c);
    // The asphalt reaches y 0.18 and the deck 0.15, so the road colour lies on top.
    m.box({0, 0.16f, 0}, {64.0f, 0.04f, 8.0f}, {0.22f, 0.22f, 0.24f, 1});
    for (float s : {-1.0f, 1.0f})
        m.box({0, 0.6f, s * 5.3f}, {64.0f, 0.9f, 0.3f}, {0.75f, 0.74f, 0.7f, 1});
    // The piers go from inside the deck down to y -6.3, deeper than the 4.5 m that riverDepth in
    // Ground.cpp cuts out, so on level banks they end below the river bed.
    for (float x : {-12.0f, 12.0f})
        m.box({x, -3.3f, 0}, {2.0f, 6.0f, 9.0f}, c);
    return m;
}

Mesh fuelTank() {
    Mesh m;
    m.cyl({0, 4.0f, 0}, 4.0f, 8.0f, {0.85f, 0.85f, 0.82f, 1}, {}, 16);
    m.cyl({0, 8.1f, 0}, 3.6f, 0.4f, metal, {}, 16);
    m.cyl({0, 4.0f, 0}, 4.05f, 1.0f, red, {}, 16);
    return m;
}

} // namespace

// Writes every model and returns the names whose file was written, in table order. A failed write
// drops only that name and the rest still go on, so a caller finds failures by what is absent from
// the list.
std::vector<std::string> writeMeshes(const std::string& contentDir) {
    // The first entry is both the file name and the name stored inside the file, so it must be
    // unique; a second entry with the same name would overwrite the first file. std::function lets
    // plain builders stand beside lambdas that fix the arguments of a shared one.
    const std::vector<std::pair<std::string, std::function<Mesh()>>> all = {
        {"PlayerPlane", playerPlane},
        {"PlayerPropeller", [] { return propeller(red, yellow, 4); }},
        {"EnemyPlane", enemyPlane},
        {"EnemyPropeller", [] { return propeller(yellow, white, 3); }},
        {"L39", jet},
        {"Helicopter", helicopter},
        {"HeliMainRotor", mainRotor},
        {"HeliTailRotor", tailRotor},
        {"Jeep", jeepMesh},
        {"Tank", tankHull},
        {"TankTurret", tankTurret},
        {"TankGun", tankGun},
        {"RiverBoat", riverBoat},
        {"BoatTurret", boatTurret},
        {"Drone", drone},
        {"Barrel", barrel},
        {"Truck", truck},
        {"AirportTurret", airportTurret},
        {"MissileTurret", missileTurret},
        {"Missile", missile},
        {"Rocket", rocket},
        {"BigRocket", bigRocket},
        {"Bomb", bomb},
        {"Bullet", bullet},
        {"Coordinates", coordinates},
        {"Hotel", hotel},
        {"Church", church},
        {"LandownerHouse", landownerHouse},
        {"House", house},
        {"Hangar", hangar},
        {"ControlTower", controlTower},
        {"Barrier", barrier},
        {"BarrierPost", barrierPost},
        {"BarrierPole", barrierPole},
        {"Crane", crane},
        {"SmokeStack", smokeStack},
        {"PlantHall", plantHall},
        {"Tunnel", tunnel},
        {"Helipad", helipad},
        {"LaunchPad", launchPad},
        {"StreetLight", streetLight},
        {"LampGlow", lampGlow},
        {"RunwayLight", runwayLight},
        {"Tree", tree},
        {"Pine", pine},
        {"Rock", rock},
        {"Stone", stone},
        {"Cloud", cloud},
        {"WaterPlane", waterPlane},
        {"Cube", cube},
        {"Invisible", invisible},
        {"RunwaySurface", [] { return runwaySurface(false); }},
        {"RunwaySurfaceX", [] { return runwaySurface(true); }},
        {"Bridge", bridge},
        {"FuelTank", fuelTank},
    };
    std::vector<std::string> names;
    for (const auto& [name, make] : all) {
        Json j;
        j["mesh"] = name;
        // The builder runs only here, so one mesh at a time is built and then written.
        j["parts"] = make().parts;
        if (writeJson(contentDir + "/meshes/" + name + ".json", j))
            names.push_back(name);
    }
    return names;
}

// Returns true only if all four files were written. The file name and the name inside are given
// separately in each call, so they have to be kept equal by hand.
bool writeMaterials(const std::string& contentDir) {
    const auto sky = [](const char* name, vec3 top, vec3 horizon, vec3 bottom, bool stars) {
        Json j;
        j["material"] = name;
        j["shader"] = "sky";
        j["top"] = arr(top);
        j["horizon"] = arr(horizon);
        j["bottom"] = arr(bottom);
        if (stars)
            j["stars"] = true;
        return j;
    };
    const auto water = [](const char* name, vec4 c) {
        Json j;
        j["material"] = name;
        j["shader"] = "water";
        // The alpha goes through colour(), so 0.85 is written as a fourth number; a value of 1
        // would leave it out.
        j["color"] = colour(c);
        return j;
    };
    bool ok = true;
    const std::string dir = contentDir + "/materials/";
    // &= does not stop at the first failure as && would, so the remaining materials are still
    // written.
    ok &= writeJson(dir + "daySky.json",
                    sky("daySky", {0.3f, 0.52f, 0.85f}, {0.76f, 0.84f, 0.92f}, {0.62f, 0.66f, 0.62f}, false));
    ok &= writeJson(dir + "nightSky.json", sky("nightSky", {0.01f, 0.015f, 0.05f}, {0.06f, 0.08f, 0.16f},
                                               {0.02f, 0.025f, 0.04f}, true));
    ok &= writeJson(dir + "water.json", water("water", {0.16f, 0.38f, 0.5f, 0.85f}));
    ok &= writeJson(dir + "nightWater.json", water("nightWater", {0.04f, 0.06f, 0.12f, 0.9f}));
    return ok;
}

} // namespace mapgen
