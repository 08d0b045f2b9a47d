/*
 * Turns an entry into the airfield's trigger into the losing state, provided a mission 4 wave is
 * running.
 */
#include "units/PlayerAirportManager.h"

#include "battle/Scene1Manager.h"
#include "platform/physics/Collider.h"

#include <spdlog/spdlog.h>

namespace units {

void PlayerAirportManager::reflect(platform::TypeBuilder<PlayerAirportManager>&) {}

void PlayerAirportManager::start() {
    scm = battle::Scene1Manager::find(scene());
}

void PlayerAirportManager::onTriggerEnter(platform::Collider& other) {
    // A director that start did not find is looked up again on entry.
    if (!scm)
        scm = battle::Scene1Manager::find(scene());
    // Outside a wave the entry is dropped, not remembered for later.
    if (!scm || !scm->M4WaveIsRunning())
        return;
    spdlog::debug("AIRPORT: '{}' reached the airfield", other.object().name());
    scm->gameStatus = battle::GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin;
}

} // namespace units
