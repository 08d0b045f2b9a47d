#include "platform/PlatformTypes.h"

namespace platform {
void registerPhysicsTypes() {}
} // namespace platform
