/*
 * Calls each module's own registration in a fixed sequence: the platform's types first, then front
 * end, battle, turns, units and services.
 */
#include "game/GameTypes.h"

#include "battle/BattleTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/PlatformTypes.h"
#include "services/ServicesTypes.h"
#include "turns/TurnTypes.h"
#include "units/UnitTypes.h"

namespace game {

void registerAllTypes() {
    platform::registerPlatformTypes();
    frontend::registerFrontendTypes();
    battle::registerBattleTypes();
    turns::registerTurnTypes();
    units::registerUnitTypes();
    services::registerServicesTypes();
}

} // namespace game
