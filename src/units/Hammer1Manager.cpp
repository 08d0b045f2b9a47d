/*
 * Connects the jeep's clips to the director and carries out its destruction. Animation events
 * reach the registered operations by name: some write the gameStatus that lets the director go on,
 * others switch the gun or play a sound. A missile contact breaks into this at any moment, so it
 * stops the clip, silences the gun and gives the jeep to physics before booking the switch-off.
 */
#include "units/Hammer1Manager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collision.h"
#include "units/TankBulletShoot.h"
#include "units/UnitHelpers.h"

using battle::GameStatus;

namespace units {

namespace {
constexpr glm::vec3 kAbove{0.0f, 2.0f, 0.0f}; // m: the explosion sits over the jeep
constexpr float kExplosionSeconds = 7.0f;     // the explosion's copy lives this long
constexpr float kThrowUp = 5.0f;              // N s
constexpr float kRoll = 10.0f;                // N m s about world forward
} // namespace

void Hammer1Manager::reflect(platform::TypeBuilder<Hammer1Manager>& t) {
    // The strings are the names by which clips and invoke reach these methods: a renamed operation
    // must change in the clips too, and disableSceneObject also in onCollisionEnter.
    t.field("Dulo", &Hammer1Manager::Dulo)
        .field("myBigExplosion", &Hammer1Manager::myBigExplosion)
        .field("myFlameThrower", &Hammer1Manager::myFlameThrower)
        .op("setGameState_ENEMY_HAMMER1_HOD1_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD1_End)
        .op("setGameState_ENEMY_HAMMER1_HOD2_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD2_End)
        .op("setGameState_ENEMY_HAMMER1_HOD3_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD3_End)
        .op("setGameState_ENEMY_HAMMER1_HOD4_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD4_End)
        .op("setGameState_ENEMY_HAMMER1_HOD5_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD5_End)
        .op("setGameState_ENEMY_HAMMER1_HOD6_End", &Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD6_End)
        .op("setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin",
            &Hammer1Manager::setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin)
        .op("GunEnable", &Hammer1Manager::GunEnable)
        .op("GunDisable", &Hammer1Manager::GunDisable)
        .op("soundShlagbaumDestroy", &Hammer1Manager::soundShlagbaumDestroy)
        .op("disableSceneObject", &Hammer1Manager::disableSceneObject);
}

void Hammer1Manager::start() {
    scm = battle::Scene1Manager::find(scene());
    fillFromChild(object(), Dulo, "Dulo");
}

void Hammer1Manager::onCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject || !game::contains(collision.gameObject->name(), "missle"))
        return;
    // Nothing marks the jeep as destroyed: every missile that reaches it blows it up again.
    platform::SceneObject& jeep = object();
    game::playEffectAt(scene(), myBigExplosion, jeep.transform().position() + kAbove, kExplosionSeconds,
                       "the jeep's explosion");
    game::playSound("vzrivBig1");
    // Comes before throwWreck, because a body still driven by its clip would not take the push.
    stopAnimation(jeep);
    // A clip stopped halfway no longer reaches its own GunDisable event, so the gun is silenced
    // here.
    GunDisable();
    throwWreck(jeep, kThrowUp, kRoll);
    if (myFlameThrower)
        if (auto* fx = myFlameThrower->getComponentInChildren<platform::ParticleEffect>())
            fx->stop();
    burnChild(jeep);
    // The wreck is switched off rather than destroyed, so the object still exists for whoever
    // refers to it.
    invoke("disableSceneObject", kWreckSeconds);
}

// The turn waits in its Continue state until this write. The director's End handler then sets
// hammer1Status to 1 and returns to the player's choice of plane; turns 2 to 5 run the same way
// with their own numbers.
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD1_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD1_End);
}
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD2_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD2_End);
}
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD3_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD3_End);
}
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD4_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD4_End);
}
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD5_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD5_End);
}
// The last turn is recorded as 5, not 6, so chooseJeepTurn picks it again next time. The game goes
// on to the hotel's state instead of straight back to the player.
void Hammer1Manager::setGameState_ENEMY_HAMMER1_HOD6_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_HAMMER1_HOD6_End);
}
// Ends no numbered turn: hammer1Status is left alone and only the mission's state moves on.
void Hammer1Manager::setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin);
}

void Hammer1Manager::GunEnable() {
    if (TankBulletShoot* gun = gunOn(Dulo, name()))
        gun->beginShoot();
}

void Hammer1Manager::GunDisable() {
    // Looks the gun up without a warning, since this also runs on each missile hit, where a jeep
    // without a muzzle or gun simply has nothing to stop.
    if (TankBulletShoot* gun = Dulo ? Dulo->getComponent<TankBulletShoot>() : nullptr)
        gun->stopShoot();
}

void Hammer1Manager::soundShlagbaumDestroy() {
    game::playSound("shlagbaumDestroy");
}

void Hammer1Manager::disableSceneObject() {
    object().setActive(false);
}

} // namespace units
