#pragma once
// A town building under fire from above: the player's bomb costs score and money, and an enemy
// plane flying into the building's zone drops a bomb on it. One bomb at a time: after a hit the
// building waits until the enemy bomb run on it is over.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class CrashBuilding : public platform::Component {
public:
    static constexpr const char* typeName = "CrashBuilding";
    static void reflect(platform::TypeBuilder<CrashBuilding>& t);

    static constexpr int kScorePenalty = 200;      // score taken per punished bomb
    static constexpr int kMoneyPenalty = 200;      // money taken per punished bomb, missions 1 to 7
    static constexpr int kLateMoneyPenalty = 500;  // money taken per punished bomb from mission 8 on
    static constexpr float kBombRunSeconds = 3.0f; // from an enemy plane's drop to the bomb's end

    platform::Ref<platform::SceneObject> BombEnemy;        // template of the enemy bomb
    platform::Ref<platform::SceneObject> myBigExplosion;   // template: a bomb on the building
    platform::Ref<platform::SceneObject> mySmallExplosion; // template: the enemy bomb's end
    platform::Ref<platform::SceneObject> enemyBomb;        // the enemy bomb falling on it; empty otherwise
    bool bombTouchedBuilding = false;                      // a bomb has hit it
    bool planeTouchedBuilding = false;                     // an enemy plane has dropped a bomb on it
    platform::Ref<battle::Scene1Manager> scm;              // the director, found at start

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    // Ends the enemy bomb run: the bomb bursts where it is and the building listens again.
    void destroyBombWithDelay();
};

} // namespace units
