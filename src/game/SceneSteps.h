#pragma once
// The small null-safe steps every game folder takes on scene references. A reference may be empty
// (a scene without that object); the step then does nothing and the game goes on.

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>
#include <string>
#include <type_traits>

namespace game {

// Shows or hides an object, or the object of a component.
template <class T> void setActive(const platform::Ref<T>& o, bool active) {
    if (!o)
        return;
    if constexpr (std::is_same_v<T, platform::SceneObject>)
        o->setActive(active);
    else
        o->object().setActive(active);
}

// True for an object, or the object of a component, that is there and switched on itself.
template <class T> bool isActive(const platform::Ref<T>& o) {
    if constexpr (std::is_same_v<T, platform::SceneObject>)
        return o && o->activeSelf();
    else
        return o && o->object().activeSelf();
}

inline void setText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

// Makes the camera live: moved to the top of its priority queue.
inline void makeLive(const platform::Ref<platform::VirtualCamera>& camera) {
    if (camera)
        camera->moveToTopOfPrioritySubqueue();
}

// Puts an object, or the object of a component, at a world position.
template <class T> void place(const platform::Ref<T>& o, const glm::vec3& at) {
    if (o)
        o->transform().setPosition(at);
}

// The rigid body of an object, nullptr when there is no object or no body.
inline platform::Rigidbody* bodyOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->getComponent<platform::Rigidbody>() : nullptr;
}

} // namespace game
