/*
 * Turns a trigger contact into a carried load: the contact is filtered by name and by the pilot's
 * crash flag, then this object is hung under the plane and the pilot component is told what it
 * holds.
 */
#include "turns/EnemyBaseCoordinatesTake.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/SceneObject.h"
#include "platform/physics/SphereCollider.h"
#include "turns/PlayerPlane1Manager.h"

#include <spdlog/spdlog.h>

namespace turns {

void EnemyBaseCoordinatesTake::reflect(platform::TypeBuilder<EnemyBaseCoordinatesTake>& t) {
    t.field("sceneManager", &EnemyBaseCoordinatesTake::sceneManager);
}

void EnemyBaseCoordinatesTake::start() {
    if (sceneManager)
        scm = platform::Ref<battle::Scene1Manager>(sceneManager->getComponent<battle::Scene1Manager>());
}

void EnemyBaseCoordinatesTake::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& plane = other.object();
    if (!game::contains(game::lowerName(plane), "playerplane"))
        return;
    auto* pilot = plane.getComponent<turns::PlayerPlane1Manager>();
    if (!pilot || pilot->planeIsCrashed)
        return;
    if (auto* sphere = getComponent<platform::SphereCollider>())
        sphere->setEnabled(false); // one plane takes them, once, until it drops them
    const glm::vec3 at = plane.transform().position();
    // The height is a fixed 60, not an offset from the plane; only x and z follow it. A plane at
    // (10, 55, -20) puts the pick-up at (10, 60, -20).
    transform().setPosition({at.x, kCarriedHeight, at.z});
    transform().setParent(&plane.transform(), true);
    pilot->CoordinatesEnemyBase = object();
    pilot->hasCoordinatesEnemyBase = true;
    spdlog::debug("{} забрал координаты вражеской базы", plane.name());
}

} // namespace turns
