#include "game/GameTypes.h"

#include "platform/PlatformTypes.h"

namespace game {

void registerAllTypes() {
    platform::registerPlatformTypes();
}

} // namespace game
