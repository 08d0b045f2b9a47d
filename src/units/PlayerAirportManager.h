#pragma once
// The airfield's trigger volume in mission 4: whatever enters it destroys the airfield and loses the
// mission. What may enter is decided by the scene's collision layers (drones and the enemy's units
// and shots, never the player's own shots or turrets); the airfield acts only while a wave is fought.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class PlayerAirportManager : public platform::Component {
public:
    static constexpr const char* typeName = "PlayerAirportManager";
    static void reflect(platform::TypeBuilder<PlayerAirportManager>& t);

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<battle::Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace units
