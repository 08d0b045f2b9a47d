// Mission 10: the enemy base's coordinates carried home, the big rocket and the credits.

#include "battle/Missions.h"

namespace battle {

void registerMission10Handlers(DispatchTable& table) {
    (void)table;
}

} // namespace battle
