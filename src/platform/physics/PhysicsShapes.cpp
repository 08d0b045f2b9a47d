// Bullet shapes from collider fields, colliders placed as body parts, statics or triggers, and
// bodies built from their parts and settings.

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <numbers>
#include <spdlog/spdlog.h>

namespace platform {

using namespace bridge;

namespace {

float volumeOf(const ColliderShape& s) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return s.size.x * s.size.y * s.size.z;
    case ColliderShape::Kind::Sphere:
        return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    case ColliderShape::Kind::Capsule: {
        const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
        return pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    }
    default:
        return 0.0f;
    }
}

} // namespace

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(ColliderRec& c, const Collider& comp,
                                                                const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        const glm::vec3 half = glm::max(s.size * 0.5f, glm::vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // The margin lives inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(box->getMargin(), 0.2f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
        const float r = std::max(s.radius, kMinExtent);
        const float cylinder = std::max(0.0f, s.height - 2.0f * r);
        if (s.direction == 0)
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (s.direction == 2)
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Kind::Terrain: {
        const auto* terrain = dynamic_cast<const TerrainCollider*>(&comp);
        if (!terrain || !terrain->valid()) {
            spdlog::error("PHYSICS: terrain '{}' needs at least 2 x 2 samples, width x depth heights and a "
                          "positive cell size (has {} x {}, {} heights, cell {}); it has no collision",
                          comp.name(), s.width, s.depth, s.sampleCount, s.cellSize);
            return nullptr;
        }
        c.samples = terrain->heights();
        const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
        auto field = std::make_unique<btHeightfieldTerrainShape>(s.width, s.depth, c.samples.data(), *lo, *hi,
                                                                 1, false);
        field->setLocalScaling(btVector3(s.cellSize, 1.0f, s.cellSize));
        // Bullet centres the grid on its bounding box.
        c.terrainOffset = btVector3(0.5f * s.cellSize * static_cast<float>(s.width - 1), 0.5f * (*lo + *hi),
                                    0.5f * s.cellSize * static_cast<float>(s.depth - 1));
        return field;
    }
    case ColliderShape::Kind::None:
        break;
    }
    return nullptr;
}

// World pose of a collider's own collision object (static, or a trigger on no body).
btTransform PhysicsWorld::Impl::ownPose(const ColliderRec& c, const Collider& comp) {
    const Transform& t = comp.transform();
    if (c.built.kind == ColliderShape::Kind::Terrain)
        return btTransform(btQuaternion::getIdentity(),
                           toBt(t.position() + c.built.center) + c.terrainOffset);
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.built.center)));
}

// Pose of a collider relative to its owner body's object.
btTransform PhysicsWorld::Impl::localPose(const ColliderRec& c, const Collider& comp, const BodyRec& owner) {
    return poseOfTransform(owner.component->transform()).inverse() * ownPose(c, comp);
}

void PhysicsWorld::Impl::place(ColliderRec& c, Collider& comp) {
    const Transform& t = comp.transform();
    c.needsPlace = false;
    c.built = comp.shape();
    c.builtScale = t.lossyScale();
    c.builtTrigger = comp.isTrigger();
    c.reshaped = false;
    c.version = t.hierarchyVersion();
    c.layer = layerOf(comp.object());
    if (c.lookAgain) {
        c.owner = c.built.kind == ColliderShape::Kind::Terrain ? nullptr : findOwner(comp);
        c.lookAgain = false;
    }
    const ColliderShape scaled = c.built.scaled(c.builtScale);
    c.volume = volumeOf(scaled);
    c.shape = makeShape(c, comp, scaled);
    if (!c.shape) {
        c.owner = nullptr;
        return;
    }
    if (comp.isTrigger()) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        c.kind = Entry::Kind::Trigger;
        c.body = c.owner;
        c.object = std::move(ghost);
        c.role = Role::Trigger;
        if (c.owner) {
            c.local = localPose(c, comp, *c.owner);
            c.owner->members.push_back(&c);
        }
    } else if (c.owner) {
        c.local = localPose(c, comp, *c.owner);
        c.owner->members.push_back(&c);
        c.owner->dirty = true;
        c.role = Role::Part;
        return;
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        c.kind = Entry::Kind::Static;
        c.body = nullptr;
        c.role = Role::Static;
        c.terrain = c.built.kind == ColliderShape::Kind::Terrain;
    }
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(static_cast<Entry*>(&c));
    c.object->setWorldTransform(triggerOrStaticPose(c, comp));
    world.addCollisionObject(c.object.get(), kAllFilter, kAllFilter);
    // Boxes refreshed only when it moves; a trigger is tested while its body is awake.
    c.object->setActivationState(ISLAND_SLEEPING);
    if (c.role == Role::Trigger)
        c.movedInStep = stepCount; // meets what already sleeps in it
    else
        wakeAround(*c.object); // a wall built on a sleeping body
}

btTransform PhysicsWorld::Impl::triggerOrStaticPose(const ColliderRec& c, const Collider& comp) const {
    if (c.owner)
        return poseOfTransform(c.owner->component->transform()) * c.local;
    return ownPose(c, comp);
}

void PhysicsWorld::Impl::unplace(ColliderRec& c) {
    if (c.object) {
        if (c.role == Role::Static)
            wakeAround(*c.object); // what rested on it falls
        world.removeCollisionObject(c.object.get());
    }
    c.object.reset();
    if (c.owner) {
        if (c.role == Role::Part) {
            // The shape goes with the record: nothing may point at it until the rebuild.
            if (c.owner->compound)
                c.owner->compound->removeChildShape(c.shape.get());
            if (c.owner->rigid->getCollisionShape() == c.shape.get())
                c.owner->rigid->setCollisionShape(&emptyShape);
            c.owner->dirty = true;
        }
        std::erase(c.owner->members, &c);
    }
    c.owner = c.body = nullptr;
    c.role = Role::None;
    c.needsPlace = c.lookAgain = true;
    structureDirty = true;
}

BodyRec* PhysicsWorld::Impl::findOwner(const Collider& comp) {
    for (const Transform* t = &comp.transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (slotOf(*rb) >= 0)
                    return bodies[static_cast<std::size_t>(slotOf(*rb))].get();
    return nullptr;
}

bool PhysicsWorld::Impl::settingsChanged(const BodyRec& b, const Rigidbody& rb) {
    return rb.useGravity != b.useGravity || rb.constraints != b.constraints ||
           rb.continuousCollision != b.continuous || !same(rb.sleepSpeed, b.sleepSpeed);
}

void PhysicsWorld::Impl::applySettings(BodyRec& b, const Rigidbody& rb) {
    btRigidBody& body = *b.rigid;
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.useGravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.sleepSpeed = rb.sleepSpeed;
    body.setSleepingThresholds(sleepThreshold(rb.sleepSpeed), sleepThreshold(rb.sleepSpeed));
    const float mass = usableMass(rb.mass);
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks a massless body static too, and a static one never falls asleep: a kinematic
        // body at rest would keep every pair around it tested.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setMassProps(mass, b.inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
    }
    body.updateInertiaTensor();
    const int k = rb.constraints;
    auto free = [k](int bit) { return (k & bit) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Bullet's factors only filter new pushes; a frozen axis also stops what it had.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    body.setGravity(b.useGravity && !b.kinematic ? toBt(gravity) : btVector3(0, 0, 0));
    // Swept motion: a step longer than half the body's size is checked along its way, so a
    // bullet stops at a thin barrel instead of jumping it; the next step reports the contact.
    b.continuous = rb.continuousCollision;
    btVector3 centre;
    btScalar radius = 0;
    if (b.continuous)
        body.getCollisionShape()->getBoundingSphere(centre, radius);
    body.setCcdMotionThreshold(radius > 0 ? radius * 0.5f : 0.0f);
    body.setCcdSweptSphereRadius(radius > 0 ? radius * 0.5f : 0.0f);
    body.activate(true); // new gravity or freedom: a sleeping body would not notice
}

void PhysicsWorld::Impl::rebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.component.get();
    if (b.inWorld) {
        world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }
    const float mass = usableMass(rb.mass);
    if (mass != rb.mass && !rb.isKinematic)
        spdlog::warn("PHYSICS: '{}' has mass {}; it moves as {} kg", rb.name(), rb.mass, mass);
    std::vector<ColliderRec*> solid;
    float totalVolume = 0.0f;
    for (ColliderRec* m : b.members)
        if (m->role == Role::Part) {
            solid.push_back(m);
            totalVolume += m->volume;
        }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
    std::vector<btScalar> masses;
    for (std::size_t i = 0; i < solid.size(); ++i) {
        compound->addChildShape(solid[i]->local, solid[i]->shape.get());
        solid[i]->childIndex = static_cast<int>(i);
        // Uniform density: each part weighs by its volume.
        masses.push_back(totalVolume > 0.0f ? mass * solid[i]->volume / totalVolume
                                            : mass / static_cast<float>(solid.size()));
    }
    b.principal.setIdentity();
    btCollisionShape* shape = compound.get();
    if (solid.empty()) {
        b.inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball 1 m across
        shape = &emptyShape;
    } else if (solid.size() == 1) {
        // One collider: the body is that shape, its frame the collider's (no compound to walk).
        b.principal = solid[0]->local;
        solid[0]->shape->calculateLocalInertia(mass, b.inertia);
        shape = solid[0]->shape.get();
    } else {
        // The body's own frame sits at the centre of mass along the principal axes.
        compound->calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
        const btTransform toPrincipal = b.principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
        compound->recalculateLocalAabb();
    }
    b.fromPrincipal = b.principal.inverse();
    b.solidParts = static_cast<int>(solid.size());
    b.rigid->setCollisionShape(shape);
    b.compound = std::move(compound);
    applySettings(b, rb);
    b.rigid->setCenterOfMassTransform(poseOfTransform(rb.transform()) * b.principal);
    b.followed.reset();
    b.version = rb.transform().hierarchyVersion();
    b.layer = layerOf(rb.object());
    world.addRigidBody(b.rigid.get(), kAllFilter, kAllFilter);
    // Awake, and so is what rested on or under it before the rebuild.
    b.rigid->forceActivationState(ACTIVE_TAG);
    b.rigid->setDeactivationTime(0);
    wakeAround(*b.rigid);
    b.inWorld = true;
    b.dirty = false;
}

} // namespace platform
