// Mission 8: the chemical plant's yellow barrels and trucks.

#include "battle/Missions.h"

namespace battle {

void registerMission8Handlers(DispatchTable& table) {
    (void)table;
}

} // namespace battle
