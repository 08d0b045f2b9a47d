#pragma once
// A ball, centred on `center` in the object's frame.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    static constexpr const char* typeName = "SphereCollider";
    static void reflect(TypeBuilder<SphereCollider>& t) {
        t.property("center", &SphereCollider::center, &SphereCollider::setCenter)
            .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    }

    glm::vec3 center() const { return center_; } // local offset of the ball's middle, local units
    void setCenter(glm::vec3 center) { setShapeField(center_, center); }
    float radius() const { return radius_; } // local units; the largest object scale axis applies
    void setRadius(float radius) { setShapeField(radius_, radius); }

    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace platform
