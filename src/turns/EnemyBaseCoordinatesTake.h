#pragma once
// Mission 10's pick-up: the enemy base's coordinates. The first player plane that flies through it,
// still flying, takes it along as a child; the plane drops it again when it touches anything.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace turns {

class EnemyBaseCoordinatesTake : public platform::Component {
public:
    static constexpr const char* typeName = "EnemyBaseCoordinatesTake";
    static void reflect(platform::TypeBuilder<EnemyBaseCoordinatesTake>& t);

    static constexpr float kCarriedHeight = 60.0f; // m: carried just above the plane's back

    platform::Ref<platform::SceneObject> sceneManager; // the director's object, set in the scene
    platform::Ref<battle::Scene1Manager> scm;          // taken from sceneManager at start

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace turns
