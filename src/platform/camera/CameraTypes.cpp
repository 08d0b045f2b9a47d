/*
 * Adds the camera and virtual camera types to the shared type registry.
 */
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

namespace platform {
void registerCameraTypes() {
    Registry::instance().add<Camera>();
    Registry::instance().add<VirtualCamera>();
}
} // namespace platform
