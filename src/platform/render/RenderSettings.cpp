/*
 * Ties each field name to its member; "skyMaterial" must stay the same as the name
 * registerRenderTypes gives its content check.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

void RenderSettings::reflect(TypeBuilder<RenderSettings>& t) {
    t.field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("skyMaterial", &RenderSettings::skyMaterial);
}

} // namespace platform
