#include "game/GameTypes.h"

#include "frontend/FrontendTypes.h"
#include "platform/PlatformTypes.h"

namespace game {

void registerAllTypes() {
    platform::registerPlatformTypes();
    frontend::registerFrontendTypes();
}

} // namespace game
