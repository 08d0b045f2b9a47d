/*
 * Copies the capsule's serialised fields into a ColliderShape, still in local units and before any
 * object scale.
 */
#include "platform/physics/CapsuleCollider.h"

namespace platform {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

} // namespace platform
