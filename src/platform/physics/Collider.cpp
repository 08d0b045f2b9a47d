/*
 * Turns a collider's local shape into world units, derives its world box, and passes its life
 * cycle on to the physics world. bounds() scales whatever shape() returns by the transform's lossy
 * scale, so it needs no physics record. Enabling attaches the collider, and disabling or
 * destroying detaches it. worldSlot_ says whether the world holds it.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform {

ColliderShape ColliderShape::scaled(const glm::vec3& scale) const {
    ColliderShape out = *this;
    const glm::vec3 a = glm::abs(scale);
    switch (kind) {
    case Kind::Box:
        out.size = glm::abs(size) * a;
        break;
    case Kind::Sphere:
        out.radius = radius * std::max({a.x, a.y, a.z});
        break;
    // With direction 1 and scale (2, 3, 1), height 2 becomes 6 and radius 0.5 becomes 1, from the
    // larger cross-axis scale. The clamp keeps a[d] in range.
    case Kind::Capsule: {
        const int d = std::clamp(direction, 0, 2);
        out.direction = d;
        out.height = height * a[d];
        out.radius = radius * std::max(a[(d + 1) % 3], a[(d + 2) % 3]);
        break;
    }
    case Kind::None:
    case Kind::Terrain: // terrain takes no scale
        break;
    }
    return out;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const ColliderShape s = shape().scaled(t.lossyScale());
    if (s.kind == ColliderShape::Kind::None)
        return {t.position(), glm::vec3(0.0f)};
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    glm::mat3 absR;
    for (int c = 0; c < 3; ++c)
        absR[c] = glm::abs(r[c]);
    Bounds b{t.transformPoint(s.center), glm::vec3(0.0f)};
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        b.extents = absR * (s.size * 0.5f);
        break;
    case ColliderShape::Kind::Sphere:
        b.extents = glm::vec3(s.radius);
        break;
    case ColliderShape::Kind::Capsule: {
        // For height 6 and radius 1 this is 2, so an upright capsule gets extents (1, 3, 1). A
        // capsule shorter than its two caps counts as a ball.
        const float halfSegment = std::max(0.0f, s.height * 0.5f - s.radius);
        b.extents = absR[s.direction] * halfSegment + glm::vec3(s.radius);
        break;
    }
    default:
        break;
    }
    return b;
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->object().getComponents<Rigidbody>())
            if (rb->enabled())
                return rb;
    return {};
}

void Collider::shapeChanged() {
    // Outside the world there is no record to mark.
    if (worldSlot_ >= 0)
        engine().physics().reshape(*this);
}

void Collider::onEnable() {
    engine().physics().attach(*this);
}
void Collider::onDisable() {
    engine().physics().detach(*this);
}
// A second detach after onDisable does nothing, as the slot is already -1.
void Collider::onDestroy() {
    engine().physics().detach(*this);
}

} // namespace platform
