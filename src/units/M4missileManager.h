#pragma once
// The airport's missile: it flies until it touches anything, then explodes there and is gone.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace units {

class M4missileManager : public platform::Component {
public:
    static constexpr const char* typeName = "M4missileManager";
    static void reflect(platform::TypeBuilder<M4missileManager>& t);

    static constexpr float kExplosionSeconds = 7.0f; // the explosion's copy is cleared after this long

    platform::Ref<platform::SceneObject> smallExplosion; // template copied where the missile ends

    void onCollisionEnter(const platform::Collision& collision) override;

private:
    bool exploded_ = false; // one explosion, even when several contacts arrive in the same step
};

} // namespace units
