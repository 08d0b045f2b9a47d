#pragma once
// What one frame of the 3D pass sees: the camera's matrices and the lights, fog and sky of the
// scene, gathered once and handed to each part of the renderer.

#include "host/desktop/GlProgram.h"
#include "host/desktop/Shaders.h"
#include "platform/render/LightPicking.h"

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace host {

struct FrameView {
    glm::mat4 view{1.0f};           // world to OpenGL eye space (z mirrored here, once)
    glm::mat4 projection{1.0f};     // eye to clip
    glm::mat4 viewProjection{1.0f}; // projection × view
    glm::vec3 cameraPosition{0.0f}; // world, metres
    glm::vec3 cameraRight{1, 0, 0}; // world unit vectors of the camera, for camera-facing quads
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 cameraForward{0, 0, 1};
    float time = 0.0f; // game seconds, for moving water

    glm::vec3 sunDirection{0, -1, 0};               // where the sun's light travels, unit
    glm::vec3 sunColor{0.0f};                       // colour × intensity; black: no sun
    glm::vec3 ambient{0.35f};                       // colour × intensity
    std::vector<platform::PointLightSample> points; // the frame's point lights, at most kMaxFrameLights
    glm::vec3 fogColor{0.7f};
    float fogStart = 300.0f, fogEnd = 1500.0f; // metres

    // Sets the light and fog uniforms of a mesh or water program (in use); no point light is picked.
    void applyLighting(GlProgram& program) const;
    // The point lights that light the next draw: indices into `points`, at most kMaxLightsPerDraw.
    static void applyPicked(GlProgram& program, std::span<const int> picked);
};

} // namespace host
