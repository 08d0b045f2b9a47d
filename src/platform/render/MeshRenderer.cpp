/*
 * Registers the component's public fields by name, so reflection can reach them directly.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color);
}

} // namespace platform
