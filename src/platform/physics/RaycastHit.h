#pragma once
// The answer of a ray cast.

#include "platform/Object.h"

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};    // world position where the ray meets the surface
    glm::vec3 normal{0.0f};   // unit surface normal there, facing the ray's origin side
    float distance = 0.0f;    // metres from the ray's origin
    Ref<Collider> collider;   // what was hit
    Ref<Rigidbody> rigidbody; // the body the collider belongs to; empty for a static one
    Ref<SceneObject> object;  // the body's object, or the collider's own object when static
};

} // namespace platform
