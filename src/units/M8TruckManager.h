#pragma once
// Sits on each truck of mission 8: a bomb blows it up (once), throws the wreck, pays for it and asks
// the director whether the plant's last target is gone.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class M8TruckManager : public platform::Component {
public:
    static constexpr const char* typeName = "M8TruckManager";
    static void reflect(platform::TypeBuilder<M8TruckManager>& t);

    static constexpr int kMoney = 150; // paid per truck
    static constexpr int kScore = 200;
    static constexpr float kThrowUp = 5.0f; // N s along world up
    static constexpr float kRoll = 10.0f;   // N m s about world forward

    bool isDead = false;                                 // destroyed: the mission-end check counts it as gone
    platform::Ref<platform::SceneObject> myBigExplosion; // template copied over the truck
    platform::Ref<battle::Scene1Manager> scm;            // the director, found at start

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
};

} // namespace units
