#include "host/desktop/FrameView.h"

namespace host {

void FrameView::applyLighting(GlProgram& p) const {
    p.set("uViewProjection", viewProjection);
    p.set("uSunDirection", sunDirection);
    p.set("uSunColor", sunColor);
    p.set("uAmbient", ambient);
    p.set("uPointCount", pointCount);
    glUniform3fv(p.uniform("uPointPosition"), shaders::kMaxPointLights, &pointPosition[0].x);
    glUniform3fv(p.uniform("uPointColor"), shaders::kMaxPointLights, &pointColor[0].x);
    glUniform1fv(p.uniform("uPointRange"), shaders::kMaxPointLights, pointRange);
    p.set("uFogColor", fogColor);
    p.set("uFogStart", fogStart);
    p.set("uFogEnd", fogEnd);
    p.set("uCameraPosition", cameraPosition);
    p.set("uTime", time);
}

} // namespace host
