#pragma once
// A box, centred on `center` in the object's frame.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    static constexpr const char* typeName = "BoxCollider";
    static void reflect(TypeBuilder<BoxCollider>& t) {
        t.property("center", &BoxCollider::center, &BoxCollider::setCenter)
            .property("size", &BoxCollider::size, &BoxCollider::setSize);
    }

    glm::vec3 center() const { return center_; } // local offset of the box's middle, local units
    void setCenter(glm::vec3 center) { setShapeField(center_, center); }
    glm::vec3 size() const { return size_; } // full edge lengths, local units
    void setSize(glm::vec3 size) { setShapeField(size_, size); }

    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace platform
