/*
 * Copies the frame's camera, lights and fog into a shader program. The point lights are uploaded
 * together, and each draw then selects a few by index, which is cheaper than sending lights again.
 * The program must be in use, since uniform calls act on the current one.
 */
#include "host/desktop/FrameView.h"

#include <algorithm>

namespace host {

void FrameView::applyLighting(GlProgram& p) const {
    p.set("uViewProjection", viewProjection);
    p.set("uSunDirection", sunDirection);
    p.set("uSunColor", sunColor);
    p.set("uAmbient", ambient);
    glm::vec4 positionRange[shaders::kMaxFrameLights]{}, color[shaders::kMaxFrameLights]{};
    // Lights past the array size are dropped.
    const std::size_t n = std::min<std::size_t>(points.size(), shaders::kMaxFrameLights);
    for (std::size_t i = 0; i < n; ++i) {
        positionRange[i] = glm::vec4(points[i].position, points[i].range);
        color[i] = glm::vec4(points[i].color, 1.0f);
    }
    glUniform4fv(p.uniform("uPointPositionRange"), static_cast<GLsizei>(n), &positionRange[0].x);
    glUniform4fv(p.uniform("uPointColor"), static_cast<GLsizei>(n), &color[0].x);
    // Uniforms keep their values between draws, so an earlier selection is cleared here.
    applyPicked(p, {});
    p.set("uFogColor", fogColor);
    p.set("uFogStart", fogStart);
    p.set("uFogEnd", fogEnd);
    p.set("uCameraPosition", cameraPosition);
    p.set("uTime", time);
}

void FrameView::applyPicked(GlProgram& p, std::span<const int> picked) {
    const std::size_t n = std::min<std::size_t>(picked.size(), shaders::kMaxLightsPerDraw);
    p.set("uLightCount", static_cast<int>(n));
    // An empty selection changes only the count.
    if (n > 0)
        glUniform1iv(p.uniform("uLightIndex"), static_cast<GLsizei>(n), picked.data());
}

} // namespace host
