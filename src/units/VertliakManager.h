#pragma once
// The windmill's sails: they turn slowly about their own forward axis on every physics step, and the
// mill's creak falls silent, with the sails standing still, while the player's plane is frozen.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/audio/AudioSource.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class VertliakManager : public platform::Component {
public:
    static constexpr const char* typeName = "VertliakManager";
    static void reflect(platform::TypeBuilder<VertliakManager>& t);

    static constexpr float kDegreesPerSecond = 20.0f;

    platform::Ref<platform::SceneObject> propeller;   // the part that turns
    platform::Ref<platform::AudioSource> audioSource; // the prop's own sound, taken from its object at start
    platform::Ref<battle::Scene1Manager> scm;         // the director, found at start

    void start() override;
    void fixedUpdate() override;
};

} // namespace units
