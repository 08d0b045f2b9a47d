/*
 * Enters the turn components in the platform's registry, the one instance that
 * Registry::instance() hands out. A static flag turns repeated calls into no-ops.
 */
#include "turns/TurnTypes.h"

#include "platform/Reflection.h"
#include "turns/Bomb.h"
#include "turns/BombAim.h"
#include "turns/Bullet.h"
#include "turns/Crashes.h"
#include "turns/EnemyAI.h"
#include "turns/EnemyBaseCoordinatesTake.h"
#include "turns/EnemyPlaneManager.h"
#include "turns/PlayerPlane1Manager.h"
#include "turns/PlayerTurn.h"
#include "turns/PlayerWeapons.h"
#include "turns/RocketPlaneLaunch.h"
#include "turns/ScrollAndPinch.h"
#include "turns/ShturvalRotate.h"
#include "turns/TrailCollisions.h"
#include "turns/VzletkaColliderManager.h"

namespace turns {

void registerTurnTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the first add, so a nested call made during registration would return at once.
    // Check and set are separate steps, so calls must not run at the same time on several threads.
    done = true;
    auto& registry = platform::Registry::instance();
    registry.add<PlayerPlane1Manager>();
    registry.add<EnemyPlaneManager>();
    registry.add<ScrollAndPinch>();
    registry.add<Bomb>();
    registry.add<BombAim>();
    registry.add<Bullet>();
    registry.add<RocketPlaneLaunch>();
    registry.add<TrailCollisions>();
    registry.add<ShturvalRotate>();
    registry.add<EnemyBaseCoordinatesTake>();
    registry.add<VzletkaColliderManager>();
}

} // namespace turns
