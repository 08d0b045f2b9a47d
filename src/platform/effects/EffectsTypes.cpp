#include "platform/PlatformTypes.h"

namespace platform {
void registerEffectsTypes() {}
} // namespace platform
