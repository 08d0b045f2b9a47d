#include "platform/PlatformTypes.h"

namespace platform {
void registerUiTypes() {}
} // namespace platform
