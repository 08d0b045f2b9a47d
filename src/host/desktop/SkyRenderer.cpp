/*
 * Clears the frame and, when there is a sky material, fills the background with one triangle that
 * neither tests nor writes depth.
 */
#include "host/desktop/SkyRenderer.h"

#include "host/desktop/Shaders.h"

namespace host {

SkyRenderer::~SkyRenderer() {
    glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::init(std::string& error) {
    if (!program_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error))
        return false;
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read.
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyRenderer::draw(const FrameView& view, const platform::Material* sky, const glm::vec3& clearColor) {
    glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
    // glClear obeys the depth mask, so with writes left off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!sky)
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    program_.use();
    program_.set("uInverseViewProjection", glm::inverse(view.viewProjection));
    program_.set("uCameraPosition", view.cameraPosition);
    program_.set("uTop", sky->top);
    program_.set("uHorizon", sky->horizon);
    program_.set("uBottom", sky->bottom);
    program_.set("uStars", sky->stars ? 1 : 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace host
