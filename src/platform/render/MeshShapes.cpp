/*
 * Appends primitive shapes as flat triangle lists, three vertices each with no sharing. Shapes are
 * centred on the origin with y as their axis, and corners run counter-clockwise seen from outside.
 * The builders set position and normal and leave the default colour; place then runs once over the
 * new vertices to rotate, move and colour them. Sizes and segment counts are used as given, so
 * callers must check them first.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform::meshshapes {

namespace {

void vertex(std::vector<MeshVertex>& out, const glm::vec3& p, const glm::vec3& n) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    out.push_back(v);
}

// One flat triangle; the corners go counter-clockwise about n (right-hand rule).
void triangle(std::vector<MeshVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& n) {
    vertex(out, a, n);
    vertex(out, b, n);
    vertex(out, c, n);
}

// Corners a, b, c, d in order around the face.
void quad(std::vector<MeshVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
          const glm::vec3& d, const glm::vec3& n) {
    triangle(out, a, b, c, n);
    triangle(out, a, c, d, n);
}

// With radius 1 and y 0 this is also the unit outward normal of a cylinder's side.
glm::vec3 around(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// i may equal segments, which gives the full turn that closes the last segment; angleOf(3, 12) is
// a quarter turn.
float angleOf(int i, int segments) {
    return glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
}

} // namespace

void box(std::vector<MeshVertex>& out, const glm::vec3& size) {
    struct Face {
        // The order of u and v sets the winding: swapping them in a row would turn that face
        // inside out.
        glm::vec3 normal, u, v; // u × v points along the normal
    };
    static const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    const glm::vec3 half = size * 0.5f;
    for (const Face& f : faces) {
        // Products are per component: with size (2, 4, 6) the +x face has its centre at (1, 0, 0)
        // and reaches 2 along y and 3 along z.
        const glm::vec3 c = f.normal * half, u = f.u * half, v = f.v * half;
        quad(out, c - u - v, c + u - v, c + u + v, c - u + v, f.normal);
    }
}

void cylinder(std::vector<MeshVertex>& out, float radius, float height, int segments) {
    const float top = height * 0.5f, bottom = -top;
    const glm::vec3 up(0, 1, 0), down(0, -1, 0);
    for (int i = 0; i < segments; ++i) {
        // Each step adds two side triangles and one for each cap, so 12 segments make 48
        // triangles.
        const float a0 = angleOf(i, segments), a1 = angleOf(i + 1, segments);
        const glm::vec3 n0 = around(1, a0, 0), n1 = around(1, a1, 0);
        const glm::vec3 b0 = around(radius, a0, bottom), b1 = around(radius, a1, bottom);
        const glm::vec3 t0 = around(radius, a0, top), t1 = around(radius, a1, top);
        // Side: smooth normals, so the round reads as round.
        vertex(out, b0, n0);
        vertex(out, t1, n1);
        vertex(out, b1, n1);
        vertex(out, b0, n0);
        vertex(out, t0, n0);
        vertex(out, t1, n1);
        // The caps use t1, t0 above but b0, b1 below, because their normals point opposite ways
        // and the winding must follow.
        triangle(out, {0, top, 0}, t1, t0, up);
        triangle(out, {0, bottom, 0}, b0, b1, down);
    }
}

void cone(std::vector<MeshVertex>& out, float radius, float height, int segments) {
    const float top = height * 0.5f, bottom = -top;
    // The side normal leans up by the slope: (cos a · h, r, sin a · h), normalised.
    const auto sideNormal = [&](float a) {
        // Radius 3 and height 4 give (0.8, 0.6, 0) at angle 0, at right angles to the side line
        // from (3, -2, 0) to (0, 2, 0).
        return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height));
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = angleOf(i, segments), a1 = angleOf(i + 1, segments);
        const glm::vec3 b0 = around(radius, a0, bottom), b1 = around(radius, a1, bottom);
        vertex(out, b0, sideNormal(a0));
        // The tip has no single normal, so each segment's copy takes the one at its middle angle.
        vertex(out, {0, top, 0}, sideNormal(0.5f * (a0 + a1)));
        vertex(out, b1, sideNormal(a1));
        triangle(out, {0, bottom, 0}, b0, b1, {0, -1, 0});
    }
}

void sphere(std::vector<MeshVertex>& out, float radius, int segments) {
    // Half as many rings as segments keeps the steps about equal both ways, but at least 2 are
    // needed: with 1, both triangles would be skipped below. 12 segments give 6 rings and 120
    // triangles.
    const int rings = std::max(2, segments / 2);
    // Points lie on the unit sphere, so each serves as the normal and, times radius, as the
    // position. Ring 0 is the top pole.
    const auto point = [&](int ring, int i) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = angleOf(i, segments);
        return glm::vec3(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int i = 0; i < segments; ++i) {
            const glm::vec3 a = point(ring, i), b = point(ring, i + 1), c = point(ring + 1, i + 1),
                            d = point(ring + 1, i);
            // The rings at the poles close in a point: one triangle per segment there.
            if (ring != 0) {
                // a and b coincide at the top pole, and c and d at the bottom one, so the skipped
                // triangles would have no area.
                vertex(out, a * radius, a);
                vertex(out, b * radius, b);
                vertex(out, d * radius, d);
            }
            if (ring != rings - 1) {
                vertex(out, b * radius, b);
                vertex(out, c * radius, c);
                vertex(out, d * radius, d);
            }
        }
}

void wedge(std::vector<MeshVertex>& out, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 backBottomL(-h.x, -h.y, -h.z), backBottomR(h.x, -h.y, -h.z), backTopL(-h.x, h.y, -h.z),
        backTopR(h.x, h.y, -h.z), frontL(-h.x, -h.y, h.z), frontR(h.x, -h.y, h.z);
    quad(out, backBottomL, backBottomR, frontR, frontL, {0, -1, 0});
    quad(out, backBottomL, backTopL, backTopR, backBottomR, {0, 0, -1});
    // At right angles to the slope's fall of size.y over size.z: 3 over 4 gives (0, 0.8, 0.6).
    // When both are 0, normalising would divide by zero, so straight up is used.
    const glm::vec3 slope = glm::length(glm::vec2(size.y, size.z)) > 0
                                ? glm::normalize(glm::vec3(0, size.z, size.y))
                                : glm::vec3(0, 1, 0);
    quad(out, backTopL, frontL, frontR, backTopR, slope);
    triangle(out, backBottomR, backTopR, frontR, {1, 0, 0});
    triangle(out, backBottomL, frontL, backTopL, {-1, 0, 0});
}

// Must run once per part, as it changes positions in place and a second run would move them again.
// Normals are rotated but not moved; they keep unit length as long as rotation is a unit
// quaternion.
void place(std::vector<MeshVertex>& vertices, std::size_t from, const glm::vec3& position,
           const glm::quat& rotation, const glm::vec4& color, bool emissive) {
    for (std::size_t i = from; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        v.position = position + rotation * v.position;
        v.normal = rotation * v.normal;
        v.color = color;
        v.emissive = emissive ? 1.0f : 0.0f;
    }
}

} // namespace platform::meshshapes
