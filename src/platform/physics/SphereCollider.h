#pragma once
// A ball, centred on `center` in the object's frame.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    static constexpr const char* typeName = "SphereCollider";
    static void reflect(TypeBuilder<SphereCollider>& t) {
        t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
    }

    glm::vec3 center{0.0f}; // local offset of the ball's middle, local units
    float radius = 0.5f;    // local units; the largest object scale axis applies

    ColliderShape shape() const override;
};

} // namespace platform
