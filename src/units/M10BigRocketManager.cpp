/*
 * Turns the launch clip's events into effects and, in the end, into a change of game state. The
 * smoke and sound operations stand alone and can come in any order. The blast is the turning
 * point: it swaps the rocket for the explosions under its own camera, then schedules the two
 * closing operations by name. The blown flag is the one piece of state that guards this path.
 */
#include "units/M10BigRocketManager.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"

namespace units {

// invoke in blowMegaBumExplosion uses two of these operation names as plain strings, so renaming
// one here means renaming it there too.
void M10BigRocketManager::reflect(platform::TypeBuilder<M10BigRocketManager>& t) {
    t.field("smokeEmission", &M10BigRocketManager::smokeEmission)
        .field("vCamMission10_2", &M10BigRocketManager::vCamMission10_2)
        .field("bigExplosion", &M10BigRocketManager::bigExplosion)
        .field("MegaBumExplosion1", &M10BigRocketManager::MegaBumExplosion1)
        .field("MegaBumExplosion2", &M10BigRocketManager::MegaBumExplosion2)
        .field("bigRocket", &M10BigRocketManager::bigRocket)
        .field("BlackSmoke", &M10BigRocketManager::BlackSmoke)
        .op("startSmokeEmission", &M10BigRocketManager::startSmokeEmission)
        .op("startPuskRaketiSound", &M10BigRocketManager::startPuskRaketiSound)
        .op("blowMegaBumExplosion", &M10BigRocketManager::blowMegaBumExplosion)
        .op("startBlackSmoke", &M10BigRocketManager::startBlackSmoke)
        .op("setState_Mission10_Completed_Begin", &M10BigRocketManager::setState_Mission10_Completed_Begin);
}

void M10BigRocketManager::start() {
    scm = battle::Scene1Manager::find(scene());
}

void M10BigRocketManager::startSmokeEmission() {
    game::setActive(smokeEmission, true);
}

void M10BigRocketManager::startPuskRaketiSound() {
    game::playSound("puskRaketi");
}

void M10BigRocketManager::blowMegaBumExplosion() {
    // A replayed clip must not schedule the completion twice.
    if (blown)
        return;
    blown = true;
    game::makeLive(vCamMission10_2);
    game::setActive(bigExplosion, true);
    game::setActive(MegaBumExplosion1, true);
    game::setActive(MegaBumExplosion2, true);
    game::setActive(bigRocket, false);
    game::playSound("megaVzriv");
    // Both calls fall due 10 s after the blast, and neither relies on the other having run first.
    invoke("setState_Mission10_Completed_Begin", kAfterBlast);
    invoke("startBlackSmoke", kAfterBlast);
}

void M10BigRocketManager::startBlackSmoke() {
    game::setActive(BlackSmoke, true);
}

// Only the state is written here.
void M10BigRocketManager::setState_Mission10_Completed_Begin() {
    battle::Scene1Manager::writeStateFor(*this, scm, battle::GameStatus::MISSION10_COMPLETED_Begin);
}

} // namespace units
