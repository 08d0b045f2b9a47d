/*
 * Adds the physics components to the shared type registry, with Collider given as base of the four
 * concrete collider shapes.
 */
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/physics/Physics.h"

namespace platform {

void registerPhysicsTypes() {
    Registry& r = Registry::instance();
    r.add<Rigidbody>();
    r.add<Collider>();
    r.add<BoxCollider, Collider>();
    r.add<SphereCollider, Collider>();
    r.add<CapsuleCollider, Collider>();
    r.add<TerrainCollider, Collider>();
}

} // namespace platform
