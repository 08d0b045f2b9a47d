#pragma once
// Mission 5's barrel above the river: a bullet blows it up and lets go of the stone it holds, which
// falls towards the boat.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/camera/VirtualCamera.h"

namespace units {

class M5barrel : public platform::Component {
public:
    static constexpr const char* typeName = "M5barrel";
    static void reflect(platform::TypeBuilder<M5barrel>& t);

    static constexpr float kStoneShove = 50.0f; // N s along the stone's forward axis when released

    platform::Ref<platform::SceneObject> mySmallExplosion;  // template copied when shot
    platform::Ref<platform::VirtualCamera> vCamFollowStone; // follows the falling stone
    platform::Ref<platform::SceneObject> stoneToFall; // the stone; its body has no gravity until released

    void onCollisionEnter(const platform::Collision& collision) override;
};

} // namespace units
