#pragma once
// Sits on each yellow fuel barrel of mission 8: a bullet blows it up (once), pays for it and asks the
// director whether the plant's last target is gone.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class M8BarrelsManager : public platform::Component {
public:
    static constexpr const char* typeName = "M8BarrelsManager";
    static void reflect(platform::TypeBuilder<M8BarrelsManager>& t);

    static constexpr int kMoney = 50; // paid per barrel
    static constexpr int kScore = 50;

    bool isDead = false;                                 // destroyed: the mission-end check counts it as gone
    platform::Ref<platform::SceneObject> myBigExplosion; // template copied over the barrel
    platform::Ref<battle::Scene1Manager> scm;            // the director, found at start

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
};

} // namespace units
