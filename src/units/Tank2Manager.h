#pragma once
// Mission 3's second tank, and the tanks of missions 4 and 6. Its clips call the operations below
// as animation events; missiles (two hits), bombs, planes and drones destroy it.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class Tank2Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Tank2Manager";
    static void reflect(platform::TypeBuilder<Tank2Manager>& t);

    static constexpr float kWreckSeconds = 60.0f; // a tank killed by missiles is switched off after this long
    static constexpr int kMissilesToKill = 2;     // missile hits before the tank goes
    static constexpr int kKillMoney = 150;        // paid per destruction
    static constexpr int kKillScore = 200;        // paid per destruction
    static constexpr float kRestingSpeed = 0.05f; // m/s: a plane this slow only leans on the tank

    bool isDead = false;                                 // destroyed by a bomb, a plane or a drone
    platform::Ref<platform::VirtualCamera> vCamM4Tank1;  // made live by switchCameraToTank
    platform::Ref<platform::VirtualCamera> vCamM6Tank1;  // made live by M6TankReachedTunnel
    platform::Ref<platform::SceneObject> pointLight;     // muzzle-flash light; empty: child "pointLight"
    platform::Ref<platform::SceneObject> muzzle;         // muzzle-flash effect; empty: child "muzzle"
    platform::Ref<platform::SceneObject> gunBullet;      // machine-gun muzzle; empty: child "gunBullet"
    platform::Ref<platform::SceneObject> myBigExplosion; // template copied when the tank blows up
    platform::Ref<battle::Scene1Manager> scm;            // the director, found at start
    int shootedByMissileCount = 0;                       // missile hits taken, never reset

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    // The ends of the five turn clips: gameStatus 182, 185, 188, 191, 194.
    void setGameState_ENEMY_TANK2_HOD1_End();
    void setGameState_ENEMY_TANK2_HOD2_End();
    void setGameState_ENEMY_TANK2_HOD3_End();
    void setGameState_ENEMY_TANK2_HOD4_End();
    void setGameState_ENEMY_TANK2_HOD5_End();
    // A mission 4 tank has reached the airport.
    void setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin();
    void GunEnable();
    void GunDisable();
    void switchCameraToTank();
    // A mission 6 tank has reached the tunnel: the mission is lost, with this tank in view.
    void M6TankReachedTunnel();
    void disableSceneObject();
    void tankShoot();
    void disablePointLight();
    void soundTurretMoveOn();
    void soundTurretMoveOff();
    void soundTankMotorOn();
    void soundTankMotorOff();
    // Its road crosses the second barrier too.
    void soundShlagbaumDestroy();

    // Explosion, the clips let go, the gun falls silent, physics throws the wreck, fire on it.
    void crashTank();
};

} // namespace units
