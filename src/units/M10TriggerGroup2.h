#pragma once
// Mission 10's gorge: the first player plane that crosses it calls in the enemy's second group.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class M10TriggerGroup2 : public platform::Component {
public:
    static constexpr const char* typeName = "M10TriggerGroup2";
    static void reflect(platform::TypeBuilder<M10TriggerGroup2>& t);

    platform::Ref<battle::Scene1Manager> scm; // the director, found at start

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace units
