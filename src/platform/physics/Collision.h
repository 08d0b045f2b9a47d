#pragma once
// What a contact-enter callback receives: the other side of the touch and how hard it was.

#include "platform/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, between the two surfaces
    glm::vec3 normal{0.0f};  // unit, from the other collider towards the receiver
    float separation = 0.0f; // metres; negative while the surfaces overlap
};

struct Collision {
    Ref<Collider> collider;             // the other collider that was touched
    Ref<Rigidbody> rigidbody;           // the body that collider belongs to; empty for a static one
    Ref<SceneObject> gameObject;        // the other's body object, or its collider's object when static
    std::vector<ContactPoint> contacts; // at least one
    glm::vec3 relativeVelocity{0.0f};   // m/s: other's velocity minus the receiver's, as they met
    glm::vec3 impulse{0.0f};            // N s the contact pushed the receiver with in that step
};

} // namespace platform
