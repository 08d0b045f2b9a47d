/*
 * Packs the box's local centre and full size into a ColliderShape.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

} // namespace platform
