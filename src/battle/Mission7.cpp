// Mission 7: the poison barrels in the rain.

#include "battle/Missions.h"

namespace battle {

void registerMission7Handlers(DispatchTable& table) {
    (void)table;
}

} // namespace battle
