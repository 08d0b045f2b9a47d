#pragma once
// Small null-safe helpers the turn code shares: a scene reference may be empty (a scene without
// that object), and the turn goes on without it.

#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"

#include <type_traits>

namespace turns {

// The rigid body of a plane (or any object), nullptr when there is no object or no body.
inline platform::Rigidbody* bodyOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->getComponent<platform::Rigidbody>() : nullptr;
}

// Shows or hides an object, or the object of a component; nothing when the reference is empty.
template <class T> void setActive(const platform::Ref<T>& o, bool active) {
    if (!o)
        return;
    if constexpr (std::is_same_v<T, platform::SceneObject>)
        o->setActive(active);
    else
        o->object().setActive(active);
}

} // namespace turns
