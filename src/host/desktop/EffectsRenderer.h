#pragma once
// Particles and trails as camera-facing quads with a soft round edge, blended with premultiplied
// colour: bright, saturated particles (flames, sparks, explosions) add light, the rest (smoke, rain,
// clouds) cover what is behind. Particles are sorted far to near so both kinds mix in one pass.

#include "host/desktop/FrameView.h"
#include "host/desktop/GlProgram.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailEffect.h"

#include <string>
#include <vector>

namespace host {

class EffectsRenderer {
public:
    EffectsRenderer() = default;
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool init(std::string& error);
    // Depth test on, depth writes off; leaves blending off.
    void draw(const FrameView& view, const std::vector<const platform::ParticleEffect*>& particles,
              const std::vector<const platform::TrailEffect*>& trails, double now);

    // Share of a colour that adds light rather than covering: 0 for greys, up to 1 for bright,
    // saturated colours.
    static float glowOf(const glm::vec4& color);

    struct Vertex {
        glm::vec3 position; // world
        glm::vec2 corner;   // -1..1 across the quad
        glm::vec4 color;    // premultiplied; alpha reduced by the glow
    };

private:
    void appendTrail(const FrameView& view, const platform::TrailEffect& trail, double now);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;     // vertices the buffer holds
    std::vector<Vertex> vertices_; // this frame's quads, two triangles each
    struct Sprite {
        const platform::Particle* particle;
        float depth;   // along the camera's forward
        float stretch; // its effect's ParticleEffect::stretch
    };
    std::vector<Sprite> sprites_; // reused each frame
};

} // namespace host
