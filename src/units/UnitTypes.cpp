#include "units/UnitTypes.h"

#include "platform/Reflection.h"
#include "units/M5RiverBoat.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"
#include "units/Tank2Manager.h"

namespace units {

void registerUnitTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& registry = platform::Registry::instance();
    registry.add<M5RiverBoat>();
    registry.add<Tank2Manager>();
    registry.add<M8BarrelsManager>();
    registry.add<M8TruckManager>();
}

} // namespace units
