#include "platform/render/Light.h"

namespace platform {

bool parseEnum(std::string_view text, LightType& out) {
    if (text == "directional")
        return out = LightType::Directional, true;
    if (text == "point")
        return out = LightType::Point, true;
    return false;
}

void Light::reflect(TypeBuilder<Light>& t) {
    // In a scene file "type" already names the component, so the light's kind is also "lightType".
    t.field("type", &Light::type)
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

} // namespace platform
