#include "platform/PlatformTypes.h"

namespace platform {
void registerCameraTypes() {}
} // namespace platform
