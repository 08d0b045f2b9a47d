#pragma once
// Mission 10's delivery: the own runway's trigger volume. A player plane that carries the enemy
// base's coordinates into it starts the big rocket's launch.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace turns {

class VzletkaColliderManager : public platform::Component {
public:
    static constexpr const char* typeName = "VzletkaColliderManager";
    static void reflect(platform::TypeBuilder<VzletkaColliderManager>& t);

    platform::Ref<battle::Scene1Manager> scm; // looked up by the name "SceneManager" at start
    bool delivered = false;                   // the launch has been started; a second arrival changes nothing

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace turns
