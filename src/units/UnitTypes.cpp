/*
 * Adds the unit component types to the process's one type registry, behind a flag that lets the
 * list run a single time. Each type is a template argument, so its header has to be included
 * above. A new component in this list therefore needs two edits here, its include and its add
 * line.
 */
#include "units/UnitTypes.h"

#include "platform/Reflection.h"
#include "units/Buildings.h"
#include "units/CameraShake.h"
#include "units/CrashBuilding.h"
#include "units/CrashShlackbaum.h"
#include "units/DronePropellers.h"
#include "units/GroundUnitTurns.h"
#include "units/Hammer1Manager.h"
#include "units/HelicopterManager.h"
#include "units/M10BigRocketManager.h"
#include "units/M10TriggerGroup2.h"
#include "units/M4missileManager.h"
#include "units/M5RiverBoat.h"
#include "units/M5barrel.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"
#include "units/PlayerAirportManager.h"
#include "units/PropellerRotate.h"
#include "units/RotateAntenna.h"
#include "units/RotateCanvas.h"
#include "units/Tank1Manager.h"
#include "units/Tank2Manager.h"
#include "units/TankBonusManager.h"
#include "units/TankBulletShoot.h"
#include "units/TriggerEventRelay.h"
#include "units/VertliakManager.h"
#include "units/VzletkaLightsManager.h"

namespace units {

void registerUnitTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the first add, so a call that arrives while the list is still being worked
    // through returns at once instead of adding types twice. Nothing sets it back: a later call
    // adds nothing, even if the registry has changed since.
    done = true;
    auto& registry = platform::Registry::instance();
    registry.add<TankBulletShoot>();
    registry.add<Hammer1Manager>();
    registry.add<Tank1Manager>();
    registry.add<Tank2Manager>();
    registry.add<TankBonusManager>();
    registry.add<HelicopterManager>();
    registry.add<M5RiverBoat>();
    registry.add<M5barrel>();
    registry.add<M8BarrelsManager>();
    registry.add<M8TruckManager>();
    registry.add<CameraShake>();
    registry.add<CrashBuilding>();
    registry.add<CrashShlackbaum>();
    registry.add<DronePropellers>();
    registry.add<M4missileManager>();
    registry.add<PlayerAirportManager>();
    registry.add<PropellerRotate>();
    registry.add<RotateAntenna>();
    registry.add<RotateCanvas>();
    registry.add<VertliakManager>();
    registry.add<VzletkaLightsManager>();
    registry.add<TriggerEventRelay>();
    registry.add<M10TriggerGroup2>();
    registry.add<M10BigRocketManager>();
}

} // namespace units
