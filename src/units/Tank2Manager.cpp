/*
 * Turns a tank's clip events into director states, camera switches, gunfire and sounds, and turns
 * collisions into its destruction. Contacts take one of two paths: missiles are counted in
 * shootedByMissileCount, while bombs, drones and moving planes go by the isDead flag. Both paths
 * meet in crashTank and then pay through the director that start looks up. Delayed steps are
 * scheduled by operation name, so they depend on the names registered in reflect.
 */
#include "units/Tank2Manager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "turns/Bomb.h"
#include "units/TankBulletShoot.h"
#include "units/UnitHelpers.h"

#include <algorithm>
#include <string>

using battle::GameStatus;

namespace units {

namespace {
constexpr glm::vec3 kAbove{0.0f, 2.0f, 0.0f}; // m: the explosion sits over the tank
constexpr float kExplosionSeconds = 7.0f;     // the explosion's copy lives this long
// An impulse changes speed by impulse over mass: a 10 kg body would leave the ground at 3 m/s, a
// heavier one more slowly.
constexpr float kThrowUp = 30.0f;             // N s
constexpr float kRoll = 10.0f;                // N m s about world forward
} // namespace

void Tank2Manager::reflect(platform::TypeBuilder<Tank2Manager>& t) {
    // Callers use these strings: disableSceneObject and disablePointLight are also reached by name
    // through invoke, so renaming one here without its invoke call breaks the delayed step.
    t.field("isDead", &Tank2Manager::isDead)
        .field("vCamM4Tank1", &Tank2Manager::vCamM4Tank1)
        .field("vCamM6Tank1", &Tank2Manager::vCamM6Tank1)
        .field("pointLight", &Tank2Manager::pointLight)
        .field("muzzle", &Tank2Manager::muzzle)
        .field("gunBullet", &Tank2Manager::gunBullet)
        .field("myBigExplosion", &Tank2Manager::myBigExplosion)
        .field("shootedByMissileCount", &Tank2Manager::shootedByMissileCount)
        .op("setGameState_ENEMY_TANK2_HOD1_End", &Tank2Manager::setGameState_ENEMY_TANK2_HOD1_End)
        .op("setGameState_ENEMY_TANK2_HOD2_End", &Tank2Manager::setGameState_ENEMY_TANK2_HOD2_End)
        .op("setGameState_ENEMY_TANK2_HOD3_End", &Tank2Manager::setGameState_ENEMY_TANK2_HOD3_End)
        .op("setGameState_ENEMY_TANK2_HOD4_End", &Tank2Manager::setGameState_ENEMY_TANK2_HOD4_End)
        .op("setGameState_ENEMY_TANK2_HOD5_End", &Tank2Manager::setGameState_ENEMY_TANK2_HOD5_End)
        .op("setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin",
            &Tank2Manager::setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin)
        .op("GunEnable", &Tank2Manager::GunEnable)
        .op("GunDisable", &Tank2Manager::GunDisable)
        .op("switchCameraToTank", &Tank2Manager::switchCameraToTank)
        .op("M6TankReachedTunnel", &Tank2Manager::M6TankReachedTunnel)
        .op("disableSceneObject", &Tank2Manager::disableSceneObject)
        .op("tankShoot", &Tank2Manager::tankShoot)
        .op("disablePointLight", &Tank2Manager::disablePointLight)
        .op("soundTurretMoveOn", &Tank2Manager::soundTurretMoveOn)
        .op("soundTurretMoveOff", &Tank2Manager::soundTurretMoveOff)
        .op("soundTankMotorOn", &Tank2Manager::soundTankMotorOn)
        .op("soundTankMotorOff", &Tank2Manager::soundTankMotorOff)
        .op("soundShlagbaumDestroy", &Tank2Manager::soundShlagbaumDestroy);
}

void Tank2Manager::start() {
    scm = battle::Scene1Manager::find(scene());
    // Overrides whatever the scene stored for isDead. shootedByMissileCount gets no such reset, so
    // a count set in the scene still counts towards the two hits.
    isDead = false;
    fillFromChild(object(), pointLight, "pointLight");
    fillFromChild(object(), muzzle, "muzzle");
    fillFromChild(object(), gunBullet, "gunBullet");
}

void Tank2Manager::onCollisionEnter(const platform::Collision& collision) {
    const platform::Ref<platform::SceneObject>& other = collision.gameObject;
    if (!other)
        return;
    // Missiles count up and never mark the tank dead: from the second hit on, each one pays again.
    if (game::contains(other->name(), "missle")) {
        ++shootedByMissileCount;
        // With kMissilesToKill at 2, the first hit makes the count 1 and ends here; the second
        // makes it 2 and goes on to the blast.
        if (shootedByMissileCount < kMissilesToKill)
            return;
        crashTank();
        if (battle::Scene1Manager* m =
                battle::Scene1Manager::findFor(*this, scm, "Tank2Manager missile hit")) {
            m->addPlayerMoney(kKillMoney);
            m->addPlayerScore(kKillScore);
        }
        // The wreck stays in view for 60 seconds and is then switched off by name, through the
        // operation registered in reflect.
        invoke("disableSceneObject", kWreckSeconds);
    }
    const std::string lower = game::lowerName(*other);
    const bool plane = game::contains(lower, "plane");
    // isDead keeps a second bomb, drone or plane from blowing up the tank and paying again.
    if (isDead || !(plane || game::contains(lower, "bomb") || game::contains(lower, "drone")))
        return;
    if (plane) {
        auto* body = other->getComponent<platform::Rigidbody>();
        if (!body)
            return;
        // A wreck lying against the tank: it stays where it lies and the tank survives.
        if (glm::length(body->velocity()) < kRestingSpeed) {
            // Removes only the plane's Rigidbody, not its scene object. The comparison is strict:
            // 0.03 m/s ends here, while exactly 0.05 m/s destroys the tank.
            scene().destroy(*body);
            return;
        }
    }
    // Set before the blast and the pay, so a later contact stops at the test above; it holds even
    // when no director is found.
    isDead = true;
    crashTank();
    if (battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "Tank2Manager destroyed")) {
        m->addPlayerMoney(kKillMoney);
        m->addPlayerScore(kKillScore);
        m->m_focusedObject = object();
        // A wreck takes no more turns. The player's bomb has its own outcome states, which do this
        // after the blast; any other end (a fast plane, a drone) may be the battle's last.
        if (!other->getComponent<turns::Bomb>() && std::erase(m->EnemyCharecters, object()) > 0)
            m->checkIfMissionEnd();
    }
}

// Has no guard of its own, so the callers decide when a hit is a kill. The clips are let go before
// the throw, because an enabled animator could go on posing the tank against physics. The gun is
// stopped here because a halted clip can no longer send its GunDisable event.
void Tank2Manager::crashTank() {
    platform::SceneObject& tank = object();
    game::playEffectAt(scene(), myBigExplosion, tank.transform().position() + kAbove, kExplosionSeconds,
                       "the tank's explosion");
    game::playSound("vzrivBig1");
    stopAnimation(tank);
    GunDisable();
    throwWreck(tank, kThrowUp, kRoll);
    burnChild(tank);
}

// Each turn clip reports its end with its own state, so an event bound to the wrong operation
// would report the wrong turn to the director.
void Tank2Manager::setGameState_ENEMY_TANK2_HOD1_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK2_HOD1_End);
}
void Tank2Manager::setGameState_ENEMY_TANK2_HOD2_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK2_HOD2_End);
}
void Tank2Manager::setGameState_ENEMY_TANK2_HOD3_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK2_HOD3_End);
}
void Tank2Manager::setGameState_ENEMY_TANK2_HOD4_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK2_HOD4_End);
}
void Tank2Manager::setGameState_ENEMY_TANK2_HOD5_End() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::ENEMY_TANK2_HOD5_End);
}
void Tank2Manager::setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin() {
    battle::Scene1Manager::writeStateFor(*this, scm, GameStatus::MISSION4_DESTROY_PLAYER_AIRPORT_Begin);
}

void Tank2Manager::GunEnable() {
    if (TankBulletShoot* gun = gunOn(gunBullet, name()))
        gun->beginShoot();
}

// Looks the gun up without gunOn, and so without its warning: crashTank calls this for tanks that
// may carry no gun.
void Tank2Manager::GunDisable() {
    if (TankBulletShoot* gun = gunBullet ? gunBullet->getComponent<TankBulletShoot>() : nullptr)
        gun->stopShoot();
}

void Tank2Manager::switchCameraToTank() {
    game::makeLive(vCamM4Tank1);
}

// The camera goes live even when no director is found. The focus is written before the state, so
// whatever acts on the failed state already finds this tank in focus.
void Tank2Manager::M6TankReachedTunnel() {
    game::makeLive(vCamM6Tank1);
    if (battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "M6TankReachedTunnel")) {
        m->m_focusedObject = object();
        m->gameStatus = GameStatus::MISSION_UNIVERSAL_FAILED_Begin;
    }
}

void Tank2Manager::disableSceneObject() {
    object().setActive(false);
}

void Tank2Manager::tankShoot() {
    fireMainGun(*this, pointLight, muzzle);
}

// Runs by name one second after tankShoot, and tests the light because fireMainGun schedules it
// even when there is none.
void Tank2Manager::disablePointLight() {
    if (pointLight)
        pointLight->setActive(false);
}

// Sounds are started and stopped by name alone, with no reference to this tank, so each on and off
// pair must use the same string.
void Tank2Manager::soundTurretMoveOn() {
    game::playSound("tankTurretMove");
}
void Tank2Manager::soundTurretMoveOff() {
    game::stopSound("tankTurretMove");
}
void Tank2Manager::soundTankMotorOn() {
    game::playSound("tankMotor");
}
void Tank2Manager::soundTankMotorOff() {
    game::stopSound("tankMotor");
}

void Tank2Manager::soundShlagbaumDestroy() {
    game::playSound("shlagbaumDestroy");
}

} // namespace units
