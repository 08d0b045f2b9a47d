// The player's three weapons: machine-gun bullets, the common bomb and the lightning gun. Each use
// costs one unit of its count, which goes to the store and is saved at once, so a reload keeps it.

#include "turns/PlayerWeapons.h"
#include "game/Effects.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "turns/Ammunition.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraSystem.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "turns/Crashes.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <string>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace turns {

namespace {

constexpr float kBulletImpulse = 20.0f;            // N s along the bullet's own forward axis
constexpr float kBulletSeconds = 0.5f;             // a bullet lives this long
constexpr float kEffectSeconds = 7.0f;             // explosion copies are cleared after this long
constexpr glm::vec3 kAboveHit{0.0f, 2.0f, 0.0f};   // m: explosions sit just above the hit
constexpr float kThrowUp = 5.0f;                   // N s: a destroyed vehicle is thrown up
constexpr glm::vec3 kFlamesUp{270.0f, 0.0f, 0.0f}; // degrees: the flame effect points up
constexpr float kLightningRange = 70.0f;           // m from the active plane
constexpr float kDroneKnockBack = -5.0f;           // N s along a struck drone's forward axis
constexpr float kDroneSpin = 5.0f;                 // N m s about a struck drone's forward axis
constexpr float kDroneFallSeconds = 2.0f;          // a struck drone is removed after this long
constexpr int kDronePay = 75;                      // score and money per struck drone

void showWeaponButtons(Scene1Manager& m) {
    game::setActive(m.buttonBombThrower, true);
    game::setActive(m.buttonBulletsShoot, true);
}

// The big explosion over the bomb (or over the target when the bomb is gone); the bomb goes.
void bigExplosion(Scene1Manager& m, SceneObject& target) {
    const glm::vec3 at =
        (m.playerPlaneBomb ? m.playerPlaneBomb->transform().position() : target.transform().position()) +
        kAboveHit;
    SceneObject* fx = game::playEffectAt(m.object().scene(), m.myBigExplosion, at, 0.0f, "a weapon");
    game::playSound("vzrivBig1");
    if (m.playerPlaneBomb)
        m.object().scene().destroy(*m.playerPlaneBomb);
    m.playerPlaneBomb = nullptr;
    showWeaponButtons(m);
    if (fx)
        m.object().scene().destroy(*fx, kEffectSeconds);
}

// A vehicle hit by the bomb stops, is thrown up and falls, and burns.
void wreckVehicle(Scene1Manager& m, SceneObject& vehicle, bool flamesOnIt) {
    // The unit's clips drive it; a wreck is left to physics.
    if (auto* anim = vehicle.getComponent<platform::Animation>())
        anim->setEnabled(false);
    if (auto* animator = vehicle.getComponent<platform::Animator>())
        animator->setEnabled(false);
    if (auto* body = vehicle.getComponent<platform::Rigidbody>()) {
        body->isKinematic = false;
        body->addForce(glm::vec3(0, 1, 0) * kThrowUp, platform::ForceMode::Impulse);
        body->useGravity = true;
    }
    if (!m.myFlameThrower)
        return;
    SceneObject& flames =
        m.object().scene().instantiate(*m.myFlameThrower, flamesOnIt ? &vehicle.transform() : nullptr);
    flames.setActive(true);
    flames.transform().setPosition(vehicle.transform().position());
    flames.transform().setEulerAngles(kFlamesUp);
    flames.transform().setLocalScale(glm::vec3(1.0f));
    if (auto* fx = flames.getComponentInChildren<platform::ParticleEffect>())
        fx->play();
}

void onBombAway(Scene1Manager& m) {
    game::setActive(m.buttonBombThrower, false);
    game::setActive(m.buttonBulletsShoot, false);
    game::setActive(m.buttonLightningShoot, false);
    game::setActive(m.panelControl, false);
    if (!m.playerPlaneBombTemplate || !m.activePlayerPlane) {
        spdlog::warn("CONTENT: bomb away with no bomb template or no active plane");
        m.gameStatus = GameStatus::PLAYER_PLANE_BOMB_ATTACK_GROUND_End;
        return;
    }
    const platform::Transform& plane = m.activePlayerPlane->transform();
    SceneObject& bomb =
        m.object().scene().instantiate(*m.playerPlaneBombTemplate, plane.position(), plane.rotation());
    bomb.setActive(true);
    // The bomb is born inside the plane's collider: without this the two push apart and the bomb
    // starts its fall metres behind the plane instead of under it.
    auto* bombBody = bomb.getComponent<platform::Rigidbody>();
    auto* planeBody = m.activePlayerPlane->getComponent<platform::Rigidbody>();
    if (bombBody && planeBody)
        bombBody->ignoreCollisionWith(*planeBody);
    m.playerPlaneBomb = bomb;
    spend(m, m.inventoryPlayerCommonBombs, progression::kPlayerCommonBombs);
    setCount(m.playerCommonBombsCountText, m.inventoryPlayerCommonBombs);
    if (auto& cam = m.vCam_Player_Plane_Bomb) {
        cam->follow = m.playerPlaneBomb;
        cam->lookAt = m.playerPlaneBomb;
        cam->moveToTopOfPrioritySubqueue();
    }
    game::playSound("bombaPadaet");
    m.gameStatus = GameStatus::PLAYER_PLANE_BOMB_ATTACK_Continue;
}

void onBombOnGround(Scene1Manager& m) {
    game::setActive(m.panelControl, true);
    if (m.playerPlaneBomb) {
        SceneObject* fx =
            game::playEffectAt(m.object().scene(), m.mySmallExplosion,
                               m.playerPlaneBomb->transform().position() + kAboveHit, 0.0f, "a weapon");
        m.object().scene().destroy(*m.playerPlaneBomb);
        m.playerPlaneBomb = nullptr;
        game::stopSound("bombaPadaet");
        game::playSound("vzrivSmall1");
        showWeaponButtons(m);
        game::setActive(m.buttonLightningShoot, m.inventoryPlayerTesla >= 1);
        if (fx)
            m.object().scene().destroy(*fx, kEffectSeconds);
    }
    m.unpause_Player_Plane();
}

void onJeepHit(Scene1Manager& m) {
    if (!m.enemyHammer1) {
        spdlog::warn("CONTENT: bomb hit the jeep but enemyHammer1 is not set");
        onBombOnGround(m);
        return;
    }
    SceneObject& jeep = *m.enemyHammer1;
    bigExplosion(m, jeep);
    wreckVehicle(m, jeep, true);
    m.unpause_Player_Plane();
    m.m_focusedObject = m.enemyHammer1;
    m.gameStatus = GameStatus::MISSION1_COMPLETED_Begin;
}

void onTankHit(Scene1Manager& m, const Ref<SceneObject>& tank) {
    if (!tank) {
        spdlog::warn("CONTENT: bomb hit a tank that the director does not know");
        onBombOnGround(m);
        return;
    }
    std::erase(m.EnemyCharecters, tank);
    bigExplosion(m, *tank);
    wreckVehicle(m, *tank, false);
    m.unpause_Player_Plane();
    if (m.EnemyCharecters.empty()) {
        m.m_focusedObject = tank;
        m.gameStatus = GameStatus::MISSION3_COMPLETED_Begin;
        return;
    }
    // Back to the part of the turn that was showing; a moving plane goes on flying.
    if (game::isActive(m.sliderRotate))
        m.gameStatus = GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin;
    if (game::isActive(m.sliderMove))
        m.gameStatus = GameStatus::PLAYER_SLIDERMOVE_MOVE_Begin;
    if (platform::Rigidbody* body = game::bodyOf(m.activePlayerPlane);
        body && glm::length(body->velocity()) > 0.0f)
        m.gameStatus = GameStatus::PLAYER_PLANE_MOVE_Continue;
}

} // namespace

void registerWeaponHandlers(battle::DispatchTable& table) {
    using S = GameStatus;
    table.add(S::PLAYER_PLANE_BOMB_ATTACK_Begin, onBombAway);
    table.add(S::PLAYER_PLANE_BOMB_ATTACK_GROUND_End, onBombOnGround);
    table.add(S::PLAYER_PLANE_BOMB_ENEMYHUMMER1_End, onJeepHit);
    table.add(S::PLAYER_PLANE_BOMB_ENEMYTANK1_End, [](Scene1Manager& m) { onTankHit(m, m.enemyTank1); });
    table.add(S::PLAYER_PLANE_BOMB_ENEMYTANK2_End, [](Scene1Manager& m) { onTankHit(m, m.enemyTank2); });
}

} // namespace turns

namespace battle {

void Scene1Manager::playerPlaneBulletShoot() {
    if (turns::refuseWhenEmpty(*this, inventoryPlayerBullets))
        return;
    if (!activePlayerPlane || !playerPlaneBullet) {
        spdlog::warn("CONTENT: bullet shot with no active plane or no bullet template");
        return;
    }
    // A plane model without a gun muzzle fires from its own pivot.
    platform::Transform* muzzle = activePlayerPlane->transform().find("Dulo");
    if (!muzzle)
        muzzle = &activePlayerPlane->transform();
    SceneObject& bullet =
        object().scene().instantiate(*playerPlaneBullet, muzzle->position(), muzzle->rotation());
    bullet.setActive(true);
    turns::spend(*this, inventoryPlayerBullets, progression::kPlayerBullets);
    turns::setCount(playerBulletsCountText, inventoryPlayerBullets);
    if (auto* body = bullet.getComponent<platform::Rigidbody>()) {
        // Fired from inside the plane: the two must not push each other apart.
        if (auto* planeBody = activePlayerPlane->getComponent<platform::Rigidbody>())
            body->ignoreCollisionWith(*planeBody);
        body->addRelativeForce(glm::vec3(0, 0, 1) * turns::kBulletImpulse, platform::ForceMode::Impulse);
    }
    game::playSound("bulletShoot");
    object().scene().destroy(bullet, turns::kBulletSeconds);
}

void Scene1Manager::playerPlaneCommonBombShoot() {
    if (turns::refuseWhenEmpty(*this, inventoryPlayerCommonBombs))
        return;
    pause_Player_Plane();
    gameStatus = GameStatus::PLAYER_PLANE_BOMB_ATTACK_Begin;
}

void Scene1Manager::playerAirplaneTeslaShoot() {
    if (turns::refuseWhenEmpty(*this, inventoryPlayerTesla))
        return;
    if (!activePlayerPlane) {
        spdlog::warn("CONTENT: lightning shot with no active plane");
        return;
    }
    game::playChildEffect(*activePlayerPlane, "ElectricitySphere");
    game::playSound("electro1");
    const glm::vec3 from = activePlayerPlane->transform().position();
    for (const Ref<SceneObject>& drone : object().scene().findAllWithTag("enemyDrone")) {
        if (glm::distance(drone->transform().position(), from) >= turns::kLightningRange)
            continue;
        if (auto* fx = drone->getComponentInChildren<platform::ParticleEffect>())
            fx->play();
        if (auto* body = drone->getComponent<platform::Rigidbody>()) {
            body->useGravity = true;
            body->addRelativeForce(glm::vec3(0, 0, 1) * turns::kDroneKnockBack, platform::ForceMode::Impulse);
            body->addRelativeTorque(glm::vec3(0, 0, 1) * turns::kDroneSpin, platform::ForceMode::Impulse);
        }
        object().scene().destroy(*drone, turns::kDroneFallSeconds);
        addPlayerScore(turns::kDronePay);
        addPlayerMoney(turns::kDronePay);
    }
    turns::spend(*this, inventoryPlayerTesla, progression::kPlayerTesla);
    turns::setCount(playerTeslaCountText, inventoryPlayerTesla);
    turns::setCount(text1M4TeslaCount, inventoryPlayerTesla);
    turns::setCount(text2M4TeslaCount, inventoryPlayerTesla);
}

void Scene1Manager::reflectWeapons(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("playerPlaneBulletShoot", &Scene1Manager::playerPlaneBulletShoot)
        .op("playerPlaneCommonBombShoot", &Scene1Manager::playerPlaneCommonBombShoot)
        .op("playerAirplaneTeslaShoot", &Scene1Manager::playerAirplaneTeslaShoot);
}

} // namespace battle
