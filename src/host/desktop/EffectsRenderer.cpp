/*
 * Turns trails and particles into one list of world-space triangles on the CPU, then uploads and
 * draws it with a single call. Trail ribbons come first in the list, in the order given, followed
 * by the particles sorted by depth. Every vertex passes through the same colour step, which lets
 * adding and covering effects share one blend mode. init must have succeeded, with the GL context
 * current, before draw is called.
 */
#include "host/desktop/EffectsRenderer.h"

#include "host/desktop/Shaders.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cstddef>

namespace host {

namespace {

// The blend mode adds the stored colour and dims the background by the stored alpha. Orange (1,
// 0.5, 0, 0.5) has glow 1 and is stored as (0.5, 0.25, 0, 0): it only adds light. Grey (0.5, 0.5,
// 0.5, 0.5) has glow 0 and becomes (0.25, 0.25, 0.25, 0.5): it covers half of what is behind.
EffectsRenderer::Vertex premultiplied(const glm::vec3& p, const glm::vec2& corner, const glm::vec4& c) {
    const float a = std::clamp(c.w, 0.0f, 1.0f);
    const float glow = EffectsRenderer::glowOf(c);
    return {p, corner, glm::vec4(glm::vec3(c) * a, a * (1.0f - glow))};
}

// The corners must go round the quad in order, since the two triangles share the diagonal from 0
// to 2.
void quad(std::vector<EffectsRenderer::Vertex>& out, const EffectsRenderer::Vertex corners[4]) {
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(corners[i]);
}

} // namespace

float EffectsRenderer::glowOf(const glm::vec4& c) {
    const float high = std::max({c.x, c.y, c.z}), low = std::min({c.x, c.y, c.z});
    // Black has no saturation; the test avoids dividing by zero.
    const float saturation = high > 0.0f ? (high - low) / high : 0.0f;
    // Saturation times the highest channel is the spread between the channels. Glow starts at a
    // spread of 0.3 and is full at 0.7: (0.9, 0.5, 0.4) has spread 0.5 and glow 0.5.
    return std::clamp((saturation * high - 0.3f) * 2.5f, 0.0f, 1.0f);
}

EffectsRenderer::~EffectsRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool EffectsRenderer::init(std::string& error) {
    if (!program_.build("effects", shaders::kEffectVertex, shaders::kEffectFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // The buffer must be bound before the attributes are set, because each attribute remembers the
    // buffer bound at that moment. It has no storage yet; draw allocates that.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    floatAttribute<Vertex>(0, 3, offsetof(Vertex, position));
    floatAttribute<Vertex>(1, 2, offsetof(Vertex, corner));
    floatAttribute<Vertex>(2, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    return true;
}

// Adds one quad between each two neighbouring points. A single point has no direction, and a
// lifetime of zero would be a division by zero in the fade.
void EffectsRenderer::appendTrail(const FrameView& view, const platform::TrailEffect& trail, double now) {
    const auto& points = trail.points();
    if (points.size() < 2 || trail.time <= 0.0f)
        return;
    const float half = trail.width * 0.5f;
    // Per point: the side vector across the ribbon, at right angles to the path and the eye.
    const auto sideAt = [&](std::size_t i) {
        // The direction runs from the previous point to the next, clamped at the ends: of four
        // points, the first uses 0 to 1, the third 1 to 3, the last 2 to 3.
        const glm::vec3 along =
            points[std::min(i + 1, points.size() - 1)].position - points[i == 0 ? 0 : i - 1].position;
        glm::vec3 side = glm::cross(along, view.cameraPosition - points[i].position);
        const float length = glm::length(side);
        // When points coincide or the path runs straight at the eye, the cross product vanishes
        // and the camera's right stands in.
        return length > 1e-6f ? side * (half / length) : view.cameraRight * half;
    };
    const auto colourAt = [&](std::size_t i) {
        // Subtracting before narrowing to float keeps small ages exact late in a long game. With a
        // lifetime of 2, an age of 0.5 leaves 75% of the alpha.
        const float age = static_cast<float>(now - points[i].time);
        glm::vec4 c = trail.color;
        c.w *= std::clamp(1.0f - age / trail.time, 0.0f, 1.0f);
        return c;
    };
    glm::vec3 side0 = sideAt(0);
    glm::vec4 colour0 = colourAt(0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 side1 = sideAt(i);
        const glm::vec4 colour1 = colourAt(i);
        const glm::vec3 a = points[i - 1].position, b = points[i].position;
        const Vertex corners[4] = {
            premultiplied(a - side0, {0, -1}, colour0), premultiplied(a + side0, {0, 1}, colour0),
            premultiplied(b + side1, {0, 1}, colour1), premultiplied(b - side1, {0, -1}, colour1)};
        quad(vertices_, corners);
        // The end of this quad is the start of the next, so the ribbon has no gaps or colour steps
        // at its joints.
        side0 = side1;
        colour0 = colour1;
    }
}

void EffectsRenderer::draw(const FrameView& view,
                           const std::vector<const platform::ParticleEffect*>& particles,
                           const std::vector<const platform::TrailEffect*>& trails, double now) {
    vertices_.clear();
    for (const platform::TrailEffect* t : trails)
        appendTrail(view, *t, now);

    sprites_.clear();
    for (const platform::ParticleEffect* e : particles)
        for (const platform::Particle& p : e->particles())
            if (p.color.w > 0.0f && p.size > 0.0f)
                sprites_.push_back(
                    {&p, glm::dot(p.position - view.cameraPosition, view.cameraForward), e->stretch});
    // Covering colours depend on drawing order, so the farthest go first.
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
    for (const Sprite& s : sprites_) {
        if (s.depth <= 0.0f)
            continue; // behind the eye
        const platform::Particle& p = *s.particle;
        glm::vec3 r = view.cameraRight * (p.size * 0.5f), u = view.cameraUp * (p.size * 0.5f);
        glm::vec3 centre = p.position;
        // A streak: the quad reaches back along the motion, as wide as the particle, facing the eye.
        const glm::vec3 trail = p.velocity * s.stretch;
        // This is zero for a particle that stands still or moves straight along the line of sight;
        // it then keeps the plain camera-facing quad.
        const glm::vec3 across = glm::cross(trail, p.position - view.cameraPosition);
        if (s.stretch > 0.0f && glm::length(across) > 1e-6f) {
            // Example: a motion part 1 long and size 0.2 give a half length of 0.6. With the
            // centre moved back by 0.5, the streak reaches 0.1 ahead of the particle and 1.1
            // behind it.
            centre -= trail * 0.5f;
            u = trail * 0.5f + glm::normalize(trail) * (p.size * 0.5f);
            r = glm::normalize(across) * (p.size * 0.5f);
        }
        const Vertex corners[4] = {
            premultiplied(centre - r - u, {-1, -1}, p.color), premultiplied(centre + r - u, {1, -1}, p.color),
            premultiplied(centre + r + u, {1, 1}, p.color), premultiplied(centre - r + u, {-1, 1}, p.color)};
        quad(vertices_, corners);
    }
    if (vertices_.empty())
        return;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // At least doubling keeps reallocations rare: with room for 600 vertices, a need of 606 makes
    // it 1200.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    program_.use();
    program_.set("uViewProjection", view.viewProjection);
    glEnable(GL_DEPTH_TEST);
    // Solid things still hide effects, but overlapping quads do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glDisable(GL_BLEND);
    // Depth writes must come back on, since this mask also blocks clearing the depth buffer.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace host
