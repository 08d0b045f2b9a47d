#include "platform/PlatformTypes.h"

namespace platform {
void registerAudioTypes() {}
} // namespace platform
