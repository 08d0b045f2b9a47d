#include "platform/PlatformTypes.h"

namespace platform {
void registerAnimationTypes() {}
} // namespace platform
