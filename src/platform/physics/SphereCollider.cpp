/*
 * Packs the ball's fields, unscaled, into the description common to all colliders.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

} // namespace platform
