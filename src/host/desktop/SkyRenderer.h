#pragma once
// The scene background: cleared to the camera's colour, or, with a sky material, a gradient from the
// horizon up to the top colour and down to the bottom one, with stars at night.

#include "host/desktop/FrameView.h"
#include "host/desktop/GlProgram.h"
#include "platform/render/Material.h"

#include <string>

namespace host {

class SkyRenderer {
public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    bool init(std::string& error);
    // Clears colour and depth, then draws the sky (when there is one) behind everything.
    void draw(const FrameView& view, const platform::Material* sky, const glm::vec3& clearColor);

private:
    GlProgram program_;
    GLuint vao_ = 0; // empty: the triangle comes from gl_VertexID
};

} // namespace host
