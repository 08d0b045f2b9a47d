#pragma once
// A capsule: a cylinder with a half ball on each end, along one local axis.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    static constexpr const char* typeName = "CapsuleCollider";
    static void reflect(TypeBuilder<CapsuleCollider>& t) {
        t.property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
            .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
            .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
            .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    }

    glm::vec3 center() const { return center_; } // local offset of the capsule's middle, local units
    void setCenter(glm::vec3 center) { setShapeField(center_, center); }
    float radius() const { return radius_; } // local units
    void setRadius(float radius) { setShapeField(radius_, radius); }
    float height() const { return height_; } // full length with both caps, local units (at least 2 radius)
    void setHeight(float height) { setShapeField(height_, height); }
    int direction() const { return direction_; } // the long axis: 0 x, 1 y, 2 z
    void setDirection(int direction) { setShapeField(direction_, direction); }

    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace platform
