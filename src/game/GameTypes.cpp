#include "game/GameTypes.h"

#include "battle/BattleTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/PlatformTypes.h"

namespace game {

void registerAllTypes() {
    platform::registerPlatformTypes();
    frontend::registerFrontendTypes();
    battle::registerBattleTypes();
}

} // namespace game
