#pragma once
// A box, centred on `center` in the object's frame.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    static constexpr const char* typeName = "BoxCollider";
    static void reflect(TypeBuilder<BoxCollider>& t) {
        t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
    }

    glm::vec3 center{0.0f}; // local offset of the box's middle, local units
    glm::vec3 size{1.0f};   // full edge lengths, local units

    ColliderShape shape() const override;
};

} // namespace platform
