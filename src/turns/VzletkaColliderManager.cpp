/*
 * Watches for a player plane entering the trigger and writes the director's next state once. start
 * looks up the director; onTriggerEnter filters by name, component and carried coordinates before
 * it sets the latch.
 */
#include "turns/VzletkaColliderManager.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "turns/PlayerPlane1Manager.h"

#include <spdlog/spdlog.h>

namespace turns {

void VzletkaColliderManager::reflect(platform::TypeBuilder<VzletkaColliderManager>& t) {
    t.field("delivered", &VzletkaColliderManager::delivered);
}

void VzletkaColliderManager::start() {
    scm = battle::Scene1Manager::find(scene());
}

void VzletkaColliderManager::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& plane = other.object();
    if (delivered || !game::contains(game::lowerName(plane), "playerplane"))
        return;
    // A matching name is not enough: the component must sit on the collider's own object. A plane
    // without the coordinates leaves delivered unset, so it can come back with them later.
    const auto* pilot = plane.getComponent<turns::PlayerPlane1Manager>();
    if (!pilot || !pilot->hasCoordinatesEnemyBase)
        return;
    // Leaving and flying in again must not start the launch over.
    delivered = true;
    spdlog::debug("Игрок принес координаты вражеской базы");
    battle::Scene1Manager::writeStateFor(*this, scm, battle::GameStatus::MISSION10_BIG_ROCKET_Launch_Begin);
}

} // namespace turns
