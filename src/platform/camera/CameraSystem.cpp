#include "platform/camera/CameraSystem.h"
namespace platform {
CameraSystem::~CameraSystem() = default;
void CameraSystem::resolve(float) {}
} // namespace platform
