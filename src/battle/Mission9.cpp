// Mission 9: the four helicopters of the enemy base.

#include "battle/Missions.h"

namespace battle {

void registerMission9Handlers(DispatchTable& table) {
    (void)table;
}

} // namespace battle
