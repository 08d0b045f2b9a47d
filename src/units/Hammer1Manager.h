#pragma once
// The jeep: mission 1's turn-taking unit and mission 4's airport raiders. Its turn clips call the
// operations below as animation events; a missile blows it up.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class Hammer1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Hammer1Manager";
    static void reflect(platform::TypeBuilder<Hammer1Manager>& t);

    static constexpr float kWreckSeconds = 60.0f; // a destroyed jeep is switched off after this long

    platform::Ref<platform::SceneObject> Dulo; // gun muzzle with the TankBulletShoot; empty: child "Dulo"
    platform::Ref<platform::SceneObject> myBigExplosion; // template copied when the jeep blows up
    platform::Ref<platform::SceneObject>
        myFlameThrower;                       // flame-thrower effect on the jeep, stopped when it blows up
    platform::Ref<battle::Scene1Manager> scm; // the director, found at start

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    // The ends of the six turn clips: gameStatus 152, 155, 158, 161, 164, 167.
    void setGameState_ENEMY_HAMMER1_HOD1_End();
    void setGameState_ENEMY_HAMMER1_HOD2_End();
    void setGameState_ENEMY_HAMMER1_HOD3_End();
    void setGameState_ENEMY_HAMMER1_HOD4_End();
    void setGameState_ENEMY_HAMMER1_HOD5_End();
    void setGameState_ENEMY_HAMMER1_HOD6_End();
    // A mission 4 jeep has reached the airport.
    void setGameState_MISSION4_DESTROY_PLAYER_AIRPORT_Begin();
    void GunEnable();
    void GunDisable();
    void soundShlagbaumDestroy();
    void disableSceneObject();
};

} // namespace units
