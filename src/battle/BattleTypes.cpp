/*
 * Adds the battle's component types to the platform's registry, then registers the mission-end
 * services and the advert route, and last forces the dispatch table to be built. A static flag
 * makes later calls return at once.
 */
#include "battle/BattleTypes.h"

#include "battle/AmmoCounter.h"
#include "battle/ClosePanelDarkOut.h"
#include "battle/DispatchTable.h"
#include "battle/LevelMenuUIHandler.h"
#include "battle/M4Wave1Manager.h"
#include "battle/M5Intro1Manager.h"
#include "battle/Mission1IntroAnimManager.h"
#include "battle/MissionEnd.h"
#include "battle/PromptQueue.h"
#include "battle/Scene1Manager.h"
#include "battle/TargetMarkers.h"
#include "platform/Reflection.h"

namespace battle {

void registerBattleTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call repeated after DispatchTable::game() has thrown
    // returns without registering the types twice.
    done = true;
    auto& registry = platform::Registry::instance();
    registry.add<Scene1Manager>();
    registry.add<ClosePanelDarkOut>();
    registry.add<LevelMenuUIHandler>();
    registry.add<Mission1IntroAnimManager>();
    registry.add<M5Intro1Manager>();
    registry.add<M4Wave1Manager>();
    registry.add<TargetMarkers>();
    registry.add<AmmoCounter>();
    registry.add<PromptQueue>();
    registerMissionEndServices();
    registerAdvertRoute();
    // Built now so that a refused registration stops the start rather than a later step.
    (void)DispatchTable::game();
}

} // namespace battle
