// Mission 6: the night convoy: three tanks and their air cover before the tunnel.

#include "battle/Missions.h"

namespace battle {

void registerMission6Handlers(DispatchTable& table) {
    (void)table;
}

} // namespace battle
