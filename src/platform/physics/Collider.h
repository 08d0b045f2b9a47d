#pragma once
// Base of every collider. A collider with a Rigidbody on its object or above belongs to the nearest
// such body (part of its compound shape); without one it is static. A trigger collider pushes
// nothing and reports onTriggerEnter instead of onCollisionEnter. The Component enabled flag and
// the object's activation put it in and out of the physics world at once.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>

namespace platform {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};  // world position of the middle
    glm::vec3 extents{0.0f}; // half the size along each world axis, metres

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

// What the physics world builds a shape from. A collider's shape fields are set through setters that
// tell the world, so an edit at run time rebuilds that one shape at the next step (or query).
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Terrain };
    Kind kind = Kind::None;
    glm::vec3 center{0.0f};      // local offset of the shape from the object (terrain: of sample 0,0)
    glm::vec3 size{0.0f};        // box: full edge lengths, local units
    float radius = 0.0f;         // sphere and capsule, local units
    float height = 0.0f;         // capsule: full length with both caps, local units
    int direction = 1;           // capsule axis: 0 x, 1 y, 2 z
    int width = 0, depth = 0;    // terrain: samples along x and along z
    float cellSize = 0.0f;       // terrain: metres between samples
    std::size_t sampleCount = 0; // terrain: heights held
    std::uint64_t revision = 0;  // terrain: grows when the samples are edited in place

    bool operator==(const ColliderShape&) const = default;
    // The same shape in world units under an object scale; spheres and capsule ends stay round.
    ColliderShape scaled(const glm::vec3& scale) const;
};

class Collider : public Component {
public:
    static constexpr const char* typeName = "Collider";
    static void reflect(TypeBuilder<Collider>& t) {
        t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    }

    // Overlaps report onTriggerEnter; nothing is pushed.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { setShapeField(isTrigger_, trigger); }

    // World-space box around the shape (zero size when there is no shape).
    virtual Bounds bounds() const;
    // The body this collider belongs to: the nearest enabled Rigidbody on its object or above.
    Ref<Rigidbody> attachedRigidbody() const;
    virtual ColliderShape shape() const { return {}; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Sets a field the shape is built from; a change is reported to the world, which otherwise
    // never looks at the fields again.
    template <class V> void setShapeField(V& field, V value) {
        if (field == value)
            return;
        field = std::move(value);
        shapeChanged();
    }
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int worldSlot_ = -1; // index in the world's collider table; -1 while out of the world
};

} // namespace platform
