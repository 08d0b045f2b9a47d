#include "units/TankBonusManager.h"

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/Names.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collision.h"
#include "units/UnitHelpers.h"

#include <glm/glm.hpp>
#include <spdlog/spdlog.h>
#include <string>

namespace units {

namespace {
constexpr glm::vec3 kAbove{0.0f, 2.0f, 0.0f}; // m: the explosion sits over the tank
constexpr float kExplosionSeconds = 7.0f;     // the explosion's copy lives this long
constexpr float kThrowUp = 30.0f;             // N s
constexpr float kRoll = 10.0f;                // N m s about world forward

// What destroys the tank: a bomb, a drone or a plane itself. A plane's bullet carries the plane in
// its name ("playerPlaneBullet") but is not a plane.
bool destroysTank(const std::string& lowerName) {
    const bool plane = game::contains(lowerName, "plane") && !game::contains(lowerName, "bullet");
    return plane || game::contains(lowerName, "bomb") || game::contains(lowerName, "drone");
}
} // namespace

void TankBonusManager::reflect(platform::TypeBuilder<TankBonusManager>& t) {
    t.field("doShootBullet", &TankBonusManager::doShootBullet)
        .field("isDead", &TankBonusManager::isDead)
        .field("myBigExplosion", &TankBonusManager::myBigExplosion)
        .field("bulletTemplate", &TankBonusManager::bulletTemplate)
        .field("dulo", &TankBonusManager::dulo)
        .field("playerPlane1", &TankBonusManager::playerPlane1)
        .field("playerPlane2", &TankBonusManager::playerPlane2);
}

void TankBonusManager::start() {
    scm = battle::Scene1Manager::find(scene());
    fillFromChild(object(), dulo, "muzzle");
    isDead = false;
    isShooting = false;
    m_Timer = 0.0f;
}

bool TankBonusManager::planeInRange() const {
    const glm::vec3 here = transform().position();
    for (const auto* plane : {&playerPlane1, &playerPlane2})
        if (*plane && (*plane)->activeInHierarchy() &&
            glm::distance((*plane)->transform().position(), here) < kRange)
            return true;
    return false;
}

void TankBonusManager::fixedUpdate() {
    if (!doShootBullet || isDead)
        return;
    if (!isShooting && planeInRange()) {
        isShooting = true;
        startRoutine(burst());
    }
    // The window runs whether or not the tank fires: one burst at most per window.
    m_Timer += engine().time().deltaTime;
    if (m_Timer > kWindowSeconds) {
        isShooting = false;
        m_Timer = 0.0f;
    }
}

platform::Routine TankBonusManager::burst() {
    // A tank destroyed mid-burst fires the rest of it.
    for (int shot = 0; shot < kBurstShots; ++shot) {
        co_await platform::wait(kShotInterval);
        shoot();
    }
}

void TankBonusManager::shoot() {
    fireGun(scene(), bulletTemplate, dulo, kBulletImpulse, kBulletSeconds, name());
}

void TankBonusManager::onCollisionEnter(const platform::Collision& collision) {
    const platform::Ref<platform::SceneObject>& other = collision.gameObject;
    if (!other || isDead || !destroysTank(game::lowerName(*other)))
        return;
    isDead = true;
    platform::SceneObject& tank = object();
    game::playEffectAt(scene(), myBigExplosion, tank.transform().position() + kAbove, kExplosionSeconds,
                       "the bonus tank's explosion");
    game::playSound("vzrivBig1");
    throwWreck(tank, kThrowUp, kRoll);
    burnChild(tank);
    if (battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "TankBonusManager destroyed")) {
        m->addPlayerMoney(kKillMoney);
        m->addPlayerScore(kKillScore);
        m->m_focusedObject = tank;
    }
}

} // namespace units
