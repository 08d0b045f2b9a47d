#pragma once
// A capsule: a cylinder with a half ball on each end, along one local axis.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    static constexpr const char* typeName = "CapsuleCollider";
    static void reflect(TypeBuilder<CapsuleCollider>& t) {
        t.field("center", &CapsuleCollider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }

    glm::vec3 center{0.0f}; // local offset of the capsule's middle, local units
    float radius = 0.5f;    // local units
    float height = 2.0f;    // full length with both caps, local units (never less than 2 radius)
    int direction = 1;      // the long axis: 0 x, 1 y, 2 z

    ColliderShape shape() const override;
};

} // namespace platform
