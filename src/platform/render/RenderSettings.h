#pragma once
// The scene's ambient light, fog and sky (one per scene; the renderer takes the first active one).
// Game code changes them at run time: the night turns the ambient light off and the sky dark.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <string>

namespace platform {

class RenderSettings : public Component {
public:
    static constexpr const char* typeName = "RenderSettings";
    static void reflect(TypeBuilder<RenderSettings>& t);

    float ambientIntensity = 0.35f;          // 0..1, share of the colour every face keeps
    glm::vec3 ambientColor{1.0f};            // rgb 0..1
    glm::vec3 fogColor{0.70f, 0.78f, 0.86f}; // rgb 0..1, what far things fade to
    float fogStart = 300.0f;                 // metres from the camera where fog begins
    float fogEnd = 1500.0f;                  // metres where everything is fog
    std::string skyMaterial;                 // a "sky" material; empty: the camera's background colour
};

} // namespace platform
