#include "battle/BattleTypes.h"

#include "battle/ClosePanelDarkOut.h"
#include "battle/LevelMenuUIHandler.h"
#include "battle/Scene1Manager.h"
#include "platform/Reflection.h"

namespace battle {

void registerMissionEndHandlers();  // MissionEnd.cpp
void registerMission1to5Handlers(); // Missions1to5.cpp

void registerBattleTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& registry = platform::Registry::instance();
    registry.add<Scene1Manager>();
    registry.add<ClosePanelDarkOut>();
    registry.add<LevelMenuUIHandler>();

    Scene1Manager::setHandler(GameStatus::SCENE_STARTED, [](Scene1Manager& m) { m.onSceneStarted(); });
    Scene1Manager::setHandler(GameStatus::START_Begin, [](Scene1Manager& m) { m.onStartBegin(); });
    registerMissionEndHandlers();
    registerMission1to5Handlers();
}

} // namespace battle
