/*
 * Gives the first tank's clips a set of named operations to call. Four of them report the end of a
 * move by writing the matching state to the director, and the others fire the gun or start and
 * stop sounds. The operations keep no record of which move is under way, so the order comes from
 * whoever calls them.
 */
#include "units/Tank1Manager.h"

#include "battle/Scene1Manager.h"
#include "game/Sound.h"
#include "platform/audio/AudioSource.h"
#include "units/UnitHelpers.h"

using battle::GameStatus;

namespace units {

void Tank1Manager::reflect(platform::TypeBuilder<Tank1Manager>& t) {
    t.field("pointLight", &Tank1Manager::pointLight)
        .field("muzzle", &Tank1Manager::muzzle)
        .op("setGameState_ENEMY_TANK1_HOD1_End", &Tank1Manager::setGameState_ENEMY_TANK1_HOD1_End)
        .op("setGameState_ENEMY_TANK1_HOD2_End", &Tank1Manager::setGameState_ENEMY_TANK1_HOD2_End)
        .op("setGameState_ENEMY_TANK1_HOD3_End", &Tank1Manager::setGameState_ENEMY_TANK1_HOD3_End)
        .op("setGameState_ENEMY_TANK1_HOD4_End", &Tank1Manager::setGameState_ENEMY_TANK1_HOD4_End)
        .op("tankShoot", &Tank1Manager::tankShoot)
        .op("disablePointLight", &Tank1Manager::disablePointLight)
        .op("soundTurretMoveOn", &Tank1Manager::soundTurretMoveOn)
        .op("soundTurretMoveOff", &Tank1Manager::soundTurretMoveOff)
        .op("soundTankMotorOn", &Tank1Manager::soundTankMotorOn)
        .op("soundTankMotorOff", &Tank1Manager::soundTankMotorOff)
        .op("soundShlagbaumDestroy", &Tank1Manager::soundShlagbaumDestroy);
}

// Runs before the clip operations need the light and the muzzle, which are looked up under the
// tank by these child names.
void Tank1Manager::start() {
    scm = battle::Scene1Manager::find(scene());
    fillFromChild(object(), pointLight, "pointLight");
    fillFromChild(object(), muzzle, "muzzle");
}

// The four writers differ only in the state they send; a wrong pairing of name and state would
// report another move's end.
void Tank1Manager::setGameState_ENEMY_TANK1_HOD1_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK1_HOD1_End);
}
void Tank1Manager::setGameState_ENEMY_TANK1_HOD2_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK1_HOD2_End);
}
void Tank1Manager::setGameState_ENEMY_TANK1_HOD3_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK1_HOD3_End);
}
void Tank1Manager::setGameState_ENEMY_TANK1_HOD4_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK1_HOD4_End);
}

// Only passes on this tank's light and muzzle; the firing itself is in the shared helper.
void Tank1Manager::tankShoot() {
    fireMainGun(*this, pointLight, muzzle);
}

// A separate operation, so the caller decides how long the light stays on after a shot.
void Tank1Manager::disablePointLight() {
    if (pointLight)
        pointLight->setActive(false);
}

// Sounds are started and stopped by name, so this string must match the one in soundTurretMoveOff.
void Tank1Manager::soundTurretMoveOn() {
    game::playSound("tankTurretMove");
}
void Tank1Manager::soundTurretMoveOff() {
    game::stopSound("tankTurretMove");
}
void Tank1Manager::soundTankMotorOn() {
    // The tank's own source is silenced first, so it does not play over the shared motor sound.
    if (auto* own = getComponent<platform::AudioSource>())
        own->stop();
    game::playSound("tankMotor");
}
// Stops the shared sound only; the tank's own source stays silent.
void Tank1Manager::soundTankMotorOff() {
    game::stopSound("tankMotor");
}
void Tank1Manager::soundShlagbaumDestroy() {
    game::playSound("shlagbaumDestroy");
}

} // namespace units
