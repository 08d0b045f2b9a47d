#pragma once
// Mission 3's first tank. Its turn clips call the operations below as animation events; it has no
// contact handling of its own (the player's bomb destroys it through the director's bomb states).

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class Tank1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Tank1Manager";
    static void reflect(platform::TypeBuilder<Tank1Manager>& t);

    platform::Ref<platform::SceneObject>
        pointLight; // muzzle-flash light, normally off; empty: child "pointLight"
    platform::Ref<platform::SceneObject> muzzle; // carries the muzzle-flash effect; empty: child "muzzle"
    platform::Ref<battle::Scene1Manager> scm;    // the director, found at start

    void start() override;

    // The ends of the four turn clips: gameStatus 170, 173, 176, 179.
    void setGameState_ENEMY_TANK1_HOD1_End();
    void setGameState_ENEMY_TANK1_HOD2_End();
    void setGameState_ENEMY_TANK1_HOD3_End();
    void setGameState_ENEMY_TANK1_HOD4_End();
    // Main gun: flash, smoke and "tankShoot"; the light goes off a second later.
    void tankShoot();
    void disablePointLight();
    void soundTurretMoveOn();
    void soundTurretMoveOff();
    void soundTankMotorOn(); // silences the tank's own audio source first
    void soundTankMotorOff();
    void soundShlagbaumDestroy();
};

} // namespace units
