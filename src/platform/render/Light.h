#pragma once
// A light of the scene. A directional light shines along its object's forward axis; a point light
// lights what is within `range` of its object. An inactive object or a disabled light is off (the
// night mission switches the sun off that way).

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

enum class LightType { Directional, Point };
// "directional" or "point", for content files.
bool parseEnum(std::string_view text, LightType& out);

class Light : public Component {
public:
    static constexpr const char* typeName = "Light";
    static void reflect(TypeBuilder<Light>& t);

    LightType type = LightType::Directional; // see above; "lightType" in scene files
    glm::vec3 color{1.0f};                   // rgb 0..1
    float intensity = 1.0f;                  // multiplier of color
    float range = 10.0f;                     // metres (point lights): no light beyond it
};

} // namespace platform
