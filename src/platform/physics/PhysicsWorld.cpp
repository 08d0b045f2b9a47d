#include "platform/physics/PhysicsWorld.h"

#include "platform/Engine.h"
#include "platform/camera/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

constexpr float kMinMass = 1e-4f;       // kg; Bullet treats 0 as static
constexpr float kMinExtent = 5e-4f;     // m; thinner shapes are given this half size
constexpr float kMaxRayDistance = 1e5f; // m; longer rays lose precision in the fraction
constexpr float kPoseTolerance = 1e-5f; // m and radians-ish; below this a recomputed pose is unchanged
constexpr int kAllFilter = -1;          // Bullet group/mask: our own filter decides who meets

btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

btTransform poseOfTransform(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance)
        return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kPoseTolerance * kPoseTolerance)
            return false;
    return true;
}

std::uint64_t keyOf(const Object& o) {
    return (static_cast<std::uint64_t>(o.handleIndex()) << 32) | o.handleGeneration();
}

int layerOf(const SceneObject& o) {
    const int l = o.layer();
    return l >= 0 && l < PhysicsWorld::kLayerCount ? l : 0;
}

// Destroyed objects stay until the end of the frame; the world lets them go at once.
bool gone(const Component& c) {
    return c.destroyRequested() || c.object().destroyRequested();
}

// A body's mass as Bullet gets it: positive and finite.
float usableMass(float mass) {
    return std::isfinite(mass) && mass >= kMinMass ? mass : kMinMass;
}
// A drag as we apply it: finite and not negative.
float usableDrag(float drag) {
    return std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
}
// Equal, counting NaN as equal to itself, so a bad value is noticed once, not every step.
bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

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

struct BodyRec;

// What a Bullet object's user pointer leads to.
struct Entry {
    enum class Kind { Body, Static, Trigger };
    explicit Entry(Kind k) : kind(k) {}
    Kind kind;               // what the Bullet object stands for
    int layer = 0;           // layer of the object this entry meets others by
    BodyRec* body = nullptr; // itself for a body; the owner for a trigger on a body
    bool terrain = false;    // a static height field
};

// The records are the world's own; Bullet only hands their addresses back.
Entry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

// How a collider is in the world.
enum class Role {
    None,    // no shape (nothing to build) or not placed yet
    Part,    // a child of its owner body's compound shape
    Static,  // its own static collision object
    Trigger, // its own ghost object
};

struct ColliderRec : Entry {
    ColliderRec() : Entry(Kind::Static) {}
    Ref<Collider> component;                        // the collider this record builds
    Role role = Role::None;                         // how it is in the world now
    ColliderShape built;                            // the shape fields it was built from
    glm::vec3 builtScale{1.0f};                     // the object scale it was built with
    bool builtTrigger = false;                      // isTrigger when it was built
    float volume = 0.0f;                            // m³ of the scaled shape, spreads the body's mass
    std::vector<float> samples;                     // terrain heights Bullet reads (it keeps a pointer)
    btVector3 terrainOffset{0, 0, 0};               // terrain: shape middle from sample (0, 0), metres
    std::unique_ptr<btCollisionShape> shape;        // the primitive
    std::unique_ptr<btCollisionObject> object;      // static or ghost object; empty for a part
    BodyRec* owner = nullptr;                       // the body it belongs to (part, or trigger on a body)
    int childIndex = -1;                            // part: index in the owner's compound
    btTransform local = btTransform::getIdentity(); // part, trigger on a body: pose in the owner's frame
    std::uint64_t version = 0;                      // transform version last looked at
    bool needsPlace = true;                         // build and place at the next refresh
    bool lookAgain = true;                          // find the owner body again at the next refresh
};

struct BodyRec : Entry {
    BodyRec() : Entry(Kind::Body) { body = this; }
    Ref<Rigidbody> component;                  // the body this record simulates
    std::unique_ptr<btCompoundShape> compound; // two or more solid parts; destroyed after the body
    std::unique_ptr<btRigidBody> rigid;        // Bullet's body, in its world while inWorld
    std::vector<ColliderRec*> members;         // parts and triggers owned (records of the same world)
    btTransform principal = btTransform::getIdentity();     // centre-of-mass frame in the object frame
    btTransform fromPrincipal = btTransform::getIdentity(); // its inverse
    btVector3 inertia{0, 0, 0};                             // principal moments for the full mass, kg m²
    int solidParts = 0;                                     // solid colliders it is made of
    bool inWorld = false;                                   // added to Bullet's world
    bool dirty = true;                                // parts or mass settings changed: rebuild before use
    bool fresh = true;                                // just attached: colliders below may now belong to it
    float mass = 0.0f;                                // kg as last applied: edits are noticed by comparing
    bool kinematic = false;                           // isKinematic as last applied
    bool useGravity = true;                           // useGravity as last applied
    int constraints = 0;                              // constraint bits as last applied
    bool continuous = false;                          // continuousCollision as last applied
    std::uint64_t version = 0;                        // transform version last written or followed
    btTransform written = btTransform::getIdentity(); // object pose last written to the transform
    bool hasMove = false;                             // kinematic movePosition / moveRotation pending
    btTransform moveTarget = btTransform::getIdentity(); // where that move goes (object pose)
    bool writeBack = false;            // kinematic moved by a move this step: update its transform
    btVector3 velocityBefore{0, 0, 0}; // m/s as the step began, for relative velocities
};

struct PairKey {
    std::uint64_t a = 0, b = 0; // handle keys, a < b
    auto operator<=>(const PairKey&) const = default;
};

struct PendingEvent {
    bool trigger = false;               // a trigger entry rather than a contact
    Ref<Collider> colliderA, colliderB; // the two colliders that met
    Ref<Rigidbody> bodyA, bodyB;        // their bodies (empty for static ones)
    std::vector<ContactPoint> contacts; // as seen from A
    glm::vec3 relativeVelocity{0.0f};   // B's minus A's
    glm::vec3 impulse{0.0f};            // on A
};

} // namespace

// ---- the world's state ----------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    // Decides for Bullet's broadphase which pairs are worth a narrow test.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Entry* a = entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const Entry* b = entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
            return a && b && impl->canMeet(*a, *b);
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape emptyShape; // stands in for a body without solid colliders

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};               // m/s²
    std::array<std::uint32_t, kLayerCount> meets{};      // bit b of entry a: layers a and b meet
    std::array<std::string, kLayerCount> layerNames;     // "" for unnamed layers
    std::vector<std::unique_ptr<BodyRec>> bodies;        // attached bodies
    std::vector<std::unique_ptr<ColliderRec>> colliders; // attached colliders
    bool structureDirty = false;                         // something joined or left since the last refresh
    bool refilterAll = false;                            // the layer matrix changed: pairs are judged again
    bool aabbsStale = false;           // bodies moved by a step; boxes are refreshed before a query
    std::vector<PairKey> touching;     // pairs in contact after the last step, sorted
    std::vector<PendingEvent> pending; // enter events of the last step

    Impl() {
        meets.fill(~0u);
        layerNames[0] = "Default";
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);  // static objects are updated when they move
        world.setGravity(btVector3(0, 0, 0)); // each body gets its own (or none)
    }

    ~Impl() {
        // Bullet's world looks at its objects when it goes: take them out first.
        for (auto& c : colliders) {
            if (c->object)
                world.removeCollisionObject(c->object.get());
            if (Collider* comp = c->component.get())
                slotOf(*comp) = -1;
        }
        for (auto& b : bodies) {
            if (b->inWorld)
                world.removeRigidBody(b->rigid.get());
            if (Rigidbody* rb = b->component.get())
                slotOf(*rb) = -1;
        }
    }

    bool layersMeet(int a, int b) const { return (meets[static_cast<std::size_t>(a)] >> b) & 1u; }

    bool canMeet(const Entry& a, const Entry& b) const {
        if (!layersMeet(a.layer, b.layer))
            return false;
        const bool triggerA = a.kind == Entry::Kind::Trigger, triggerB = b.kind == Entry::Kind::Trigger;
        if (triggerA && triggerB)
            return false;
        if (triggerA || triggerB) {
            const Entry& trigger = triggerA ? a : b;
            const Entry& other = triggerA ? b : a;
            if (trigger.body && trigger.body == other.body)
                return false; // a body's own trigger
            if (other.kind == Entry::Kind::Body && other.body->solidParts == 0)
                return false;
            // The ground never enters a trigger: a trigger riding low (a boat's zone in the river
            // bed) would otherwise test the terrain's triangles for depth every step.
            if (other.terrain)
                return false;
            return trigger.body || other.kind == Entry::Kind::Body; // someone has to move
        }
        const BodyRec* ba = a.kind == Entry::Kind::Body ? a.body : nullptr;
        const BodyRec* bb = b.kind == Entry::Kind::Body ? b.body : nullptr;
        if ((ba && ba->solidParts == 0) || (bb && bb->solidParts == 0))
            return false;
        if (ba && bb && ba->component && bb->component && ba->component->ignoresCollisionWith(*bb->component))
            return false;
        // Solid pairs need a body that contacts can push.
        return (ba && !ba->kinematic) || (bb && !bb->kinematic);
    }

    BodyRec& rec(const Rigidbody& rb) {
        return *bodies[static_cast<std::size_t>(slotOf(const_cast<Rigidbody&>(rb)))];
    }

    // ---- joining and leaving ----

    void removeBody(std::size_t i) {
        BodyRec& b = *bodies[i];
        if (Rigidbody* rb = b.component.get()) {
            keptVelocity(*rb, false) = toGlm(b.rigid->getLinearVelocity());
            keptVelocity(*rb, true) = toGlm(b.rigid->getAngularVelocity());
            slotOf(*rb) = -1;
            forgetTouches(keyOf(*rb));
        }
        if (b.inWorld)
            world.removeRigidBody(b.rigid.get());
        // Its colliders become static or join another body at the next refresh.
        for (ColliderRec* c : std::exchange(b.members, {})) {
            if (c->role == Role::Trigger)
                world.removeCollisionObject(c->object.get());
            c->object.reset();
            c->owner = c->body = nullptr;
            c->role = Role::None;
            c->needsPlace = c->lookAgain = true;
        }
        bodies[i] = std::move(bodies.back());
        bodies.pop_back();
        if (i < bodies.size())
            if (Rigidbody* moved = bodies[i]->component.get())
                slotOf(*moved) = static_cast<int>(i);
        structureDirty = true;
    }

    void removeCollider(std::size_t i) {
        ColliderRec& c = *colliders[i];
        unplace(c);
        if (Collider* comp = c.component.get()) {
            slotOf(*comp) = -1;
            forgetTouches(keyOf(*comp));
        }
        colliders[i] = std::move(colliders.back());
        colliders.pop_back();
        if (i < colliders.size())
            if (Collider* moved = colliders[i]->component.get())
                slotOf(*moved) = static_cast<int>(i);
        structureDirty = true;
    }

    // A pair that left the world starts a new touch when it comes back.
    void forgetTouches(std::uint64_t key) {
        std::erase_if(touching, [key](const PairKey& p) { return p.a == key || p.b == key; });
    }

    // ---- building ----

    std::unique_ptr<btCollisionShape> makeShape(ColliderRec& c, const Collider& comp,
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
                spdlog::error(
                    "PHYSICS: terrain '{}' needs at least 2 x 2 samples, width x depth heights and a "
                    "positive cell size (has {} x {}, {} heights, cell {}); it has no collision",
                    comp.name(), s.width, s.depth, s.sampleCount, s.cellSize);
                return nullptr;
            }
            c.samples = terrain->heights;
            const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
            auto field = std::make_unique<btHeightfieldTerrainShape>(s.width, s.depth, c.samples.data(), *lo,
                                                                     *hi, 1, false);
            field->setLocalScaling(btVector3(s.cellSize, 1.0f, s.cellSize));
            // Bullet centres the grid on its bounding box.
            c.terrainOffset =
                btVector3(0.5f * s.cellSize * static_cast<float>(s.width - 1), 0.5f * (*lo + *hi),
                          0.5f * s.cellSize * static_cast<float>(s.depth - 1));
            return field;
        }
        case ColliderShape::Kind::None:
            break;
        }
        return nullptr;
    }

    // World pose of a collider's own collision object (static, or a trigger on no body).
    static btTransform ownPose(const ColliderRec& c, const Collider& comp) {
        const Transform& t = comp.transform();
        if (c.built.kind == ColliderShape::Kind::Terrain)
            return btTransform(btQuaternion::getIdentity(),
                               toBt(t.position() + c.built.center) + c.terrainOffset);
        return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.built.center)));
    }

    // Pose of a collider relative to its owner body's object.
    static btTransform localPose(const ColliderRec& c, const Collider& comp, const BodyRec& owner) {
        return poseOfTransform(owner.component->transform()).inverse() * ownPose(c, comp);
    }

    void place(ColliderRec& c, Collider& comp) {
        const Transform& t = comp.transform();
        c.needsPlace = false;
        c.built = comp.shape();
        c.builtScale = t.lossyScale();
        c.builtTrigger = comp.isTrigger;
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
        if (comp.isTrigger) {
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
        if (c.role == Role::Trigger)
            c.object->forceActivationState(DISABLE_DEACTIVATION);
        else
            c.object->setActivationState(ISLAND_SLEEPING); // static: boxes refreshed only when it moves
    }

    btTransform triggerOrStaticPose(const ColliderRec& c, const Collider& comp) const {
        if (c.owner)
            return poseOfTransform(c.owner->component->transform()) * c.local;
        return ownPose(c, comp);
    }

    void unplace(ColliderRec& c) {
        if (c.object)
            world.removeCollisionObject(c.object.get());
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

    BodyRec* findOwner(const Collider& comp) {
        for (const Transform* t = &comp.transform(); t; t = t->parent())
            for (const auto& c : t->object().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                    if (slotOf(*rb) >= 0)
                        return bodies[static_cast<std::size_t>(slotOf(*rb))].get();
        return nullptr;
    }

    static bool settingsChanged(const BodyRec& b, const Rigidbody& rb) {
        return rb.useGravity != b.useGravity || rb.constraints != b.constraints ||
               rb.continuousCollision != b.continuous;
    }

    void applySettings(BodyRec& b, const Rigidbody& rb) {
        btRigidBody& body = *b.rigid;
        b.mass = rb.mass;
        b.kinematic = rb.isKinematic;
        b.useGravity = rb.useGravity;
        b.constraints = rb.constraints;
        const float mass = usableMass(rb.mass);
        if (b.kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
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
    }

    void rebuildBody(BodyRec& b) {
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
        b.version = rb.transform().hierarchyVersion();
        b.layer = layerOf(rb.object());
        world.addRigidBody(b.rigid.get(), kAllFilter, kAllFilter);
        b.rigid->forceActivationState(DISABLE_DEACTIVATION); // never asleep: no push is ever missed
        b.inWorld = true;
        b.dirty = false;
    }

    // ---- keeping up with the scene ----

    // Brings the world in line with its components: leavers go, new and edited colliders are
    // (re)built, bodies whose parts or settings changed are rebuilt. compareShapes: also look at
    // the shape fields of colliders that did not move (once per step; queries skip it).
    void refresh(bool compareShapes) {
        for (std::size_t i = 0; i < bodies.size();) {
            BodyRec& b = *bodies[i];
            Rigidbody* rb = b.component.get();
            if (!rb || gone(*rb)) {
                removeBody(i);
                continue;
            }
            if (b.fresh) {
                // Colliders below a new body may be its parts now.
                b.fresh = false;
                for (Collider* c : rb->object().getComponentsInChildren<Collider>())
                    if (slotOf(*c) >= 0)
                        colliders[static_cast<std::size_t>(slotOf(*c))]->lookAgain = true;
            }
            ++i;
        }
        for (std::size_t i = 0; i < colliders.size();) {
            ColliderRec& c = *colliders[i];
            Collider* comp = c.component.get();
            if (!comp || gone(*comp)) {
                removeCollider(i);
                continue;
            }
            updateCollider(c, *comp, compareShapes);
            const int layer = layerOf(comp->object());
            if (layer != c.layer) {
                c.layer = layer;
                if (c.object)
                    world.refreshBroadphaseProxy(c.object.get());
            }
            ++i;
        }
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            Rigidbody& rb = *b.component.get();
            if (rb.isKinematic != b.kinematic || !same(rb.mass, b.mass))
                b.dirty = true;
            if (b.dirty) {
                rebuildBody(b);
                continue;
            }
            if (settingsChanged(b, rb))
                applySettings(b, rb);
            const int layer = layerOf(rb.object());
            if (layer != b.layer) {
                b.layer = layer;
                world.refreshBroadphaseProxy(b.rigid.get());
            }
        }
        if (refilterAll) {
            refilterAll = false;
            btCollisionObjectArray& all = world.getCollisionObjectArray();
            for (int i = 0; i < all.size(); ++i)
                world.refreshBroadphaseProxy(all[i]);
        }
        structureDirty = false;
    }

    void updateCollider(ColliderRec& c, Collider& comp, bool compareShapes) {
        const Transform& t = comp.transform();
        const std::uint64_t version = t.hierarchyVersion();
        const bool moved = version != c.version;
        // A collider that moved other than with its own body may have a new parent.
        if (moved && (!c.owner || &c.owner->component->object() != &comp.object()))
            c.lookAgain = true;
        if (c.lookAgain && !c.needsPlace) {
            c.lookAgain = false;
            BodyRec* owner = c.built.kind == ColliderShape::Kind::Terrain ? nullptr : findOwner(comp);
            if (owner != c.owner)
                c.needsPlace = true;
        }
        if (!c.needsPlace && (moved || compareShapes) &&
            (comp.isTrigger != c.builtTrigger || comp.shape() != c.built ||
             (moved && t.lossyScale() != c.builtScale)))
            c.needsPlace = true;
        if (c.needsPlace) {
            unplace(c);
            place(c, comp);
            return;
        }
        if (moved) {
            c.version = version;
            switch (c.role) {
            case Role::Part: {
                const btTransform local = localPose(c, comp, *c.owner);
                if (!nearlyEqual(local, c.local)) {
                    c.local = local;
                    c.owner->dirty = true;
                }
                break;
            }
            case Role::Trigger:
                if (c.owner) {
                    c.local = localPose(c, comp, *c.owner);
                    break;
                }
                [[fallthrough]];
            case Role::Static:
                c.object->setWorldTransform(ownPose(c, comp));
                world.updateSingleAabb(c.object.get());
                break;
            case Role::None:
                break;
            }
        }
    }

    // Before a query: only what joined, left or moved since the last step. Destroyed colliders
    // are skipped where they are hit; shape and layer edits wait for the step.
    void prepareQuery() {
        if (structureDirty) {
            refresh(false);
        } else {
            if (Transform::changeStamp() != queryStamp) // something moved since the last look
                for (auto& cp : colliders) {
                    ColliderRec& c = *cp;
                    if (c.role == Role::None)
                        continue;
                    if (Collider* comp = c.component.get();
                        comp && comp->transform().hierarchyVersion() != c.version)
                        updateCollider(c, *comp, false);
                }
            for (auto& b : bodies)
                if (b->dirty && b->component)
                    rebuildBody(*b);
        }
        syncPoses();
        if (aabbsStale) {
            world.updateAabbs();
            aabbsStale = false;
        }
        queryStamp = Transform::changeStamp();
    }
    std::uint64_t queryStamp = 0; // Transform::changeStamp() when the last query had caught up

    // Bodies follow game moves of their transforms (teleports) and kinematic moves; triggers on
    // bodies follow their bodies.
    void syncPoses() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld)
                continue;
            const Transform& t = b.component->transform();
            btTransform target;
            if (b.hasMove) {
                b.hasMove = false;
                b.writeBack = true;
                target = b.moveTarget;
            } else {
                const std::uint64_t version = t.hierarchyVersion();
                if (version == b.version)
                    continue;
                b.version = version;
                target = poseOfTransform(t);
            }
            if (b.kinematic)
                b.rigid->setWorldTransform(target * b.principal); // Bullet derives its velocity from the move
            else
                b.rigid->setCenterOfMassTransform(target * b.principal);
            world.updateSingleAabb(b.rigid.get());
        }
        for (auto& cp : colliders) {
            ColliderRec& c = *cp;
            if (c.role != Role::Trigger || !c.owner)
                continue;
            const btTransform pose = c.owner->rigid->getWorldTransform() * c.owner->fromPrincipal * c.local;
            if (!(pose == c.object->getWorldTransform())) {
                c.object->setWorldTransform(pose);
                world.updateSingleAabb(c.object.get());
            }
        }
    }

    BodyRec* ready(const Rigidbody& rb) {
        if (structureDirty)
            refresh(false);
        if (slotOf(const_cast<Rigidbody&>(rb)) < 0)
            return nullptr;
        BodyRec& b = rec(rb);
        if (rb.isKinematic != b.kinematic || !same(rb.mass, b.mass))
            b.dirty = true;
        if (b.dirty)
            rebuildBody(b);
        else if (settingsChanged(b, rb))
            applySettings(b, rb);
        return &b;
    }

    // ---- the step ----

    void step(float dt) {
        refresh(true);
        syncPoses();
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld)
                continue;
            if (!b.kinematic) {
                const Rigidbody& rb = *b.component.get();
                btRigidBody& r = *b.rigid;
                r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + usableDrag(rb.drag) * dt)));
                r.setAngularVelocity(r.getAngularVelocity() *
                                     (1.0f / (1.0f + usableDrag(rb.angularDrag) * dt)));
            }
            b.velocityBefore = b.rigid->getLinearVelocity();
        }
        world.stepSimulation(dt, 0, dt);
        writeBack();
        aabbsStale = true;
        collectEvents();
    }

    void writeBack() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld || (b.kinematic && !b.writeBack))
                continue;
            b.writeBack = false;
            const btTransform pose = b.rigid->getWorldTransform() * b.fromPrincipal;
            Transform& t = b.component->transform();
            if (pose == b.written && t.hierarchyVersion() == b.version)
                continue;
            b.written = pose;
            t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
            b.version = t.hierarchyVersion();
            // Our own write: the parts did not move relative to the body.
            for (ColliderRec* m : b.members)
                if (Collider* mc = m->component.get())
                    m->version = mc->transform().hierarchyVersion();
        }
    }

    // ---- enter events ----

    struct Side {
        ColliderRec* collider = nullptr; // the collider that touched
        BodyRec* body = nullptr;         // its body, if any
    };

    // The collider of a Bullet object; for a body, the part at that compound child index.
    static Side sideOf(Entry& e, int childIndex) {
        if (e.kind != Entry::Kind::Body) {
            auto& c = static_cast<ColliderRec&>(e);
            return {&c, c.owner};
        }
        BodyRec* b = e.body;
        ColliderRec* fallback = nullptr;
        for (ColliderRec* m : b->members) {
            if (m->role != Role::Part)
                continue;
            if (m->childIndex == childIndex)
                return {m, b};
            if (!fallback)
                fallback = m;
        }
        return {fallback, b};
    }

    static std::uint64_t keyOfEntry(const Entry& e) {
        const Object* o = e.kind == Entry::Kind::Body ? static_cast<const Object*>(e.body->component.get())
                                                      : static_cast<const ColliderRec&>(e).component.get();
        return o ? keyOf(*o) : 0;
    }

    // Pairs touching now that did not touch after the previous step become events.
    void collectEvents() {
        struct Touch {
            PairKey key;  // the pair
            int manifold; // one of its contact manifolds
        };
        std::vector<Touch> now;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0)
                continue;
            const Entry* a = entryOf(m->getBody0());
            const Entry* b = entryOf(m->getBody1());
            if (!a || !b)
                continue;
            const std::uint64_t ka = keyOfEntry(*a), kb = keyOfEntry(*b);
            if (ka == 0 || kb == 0)
                continue;
            now.push_back({{std::min(ka, kb), std::max(ka, kb)}, i});
        }
        std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) {
            return std::tie(x.key, x.manifold) < std::tie(y.key, y.manifold);
        });
        std::vector<PairKey> keys;
        for (std::size_t i = 0; i < now.size();) {
            std::size_t j = i;
            while (j < now.size() && now[j].key == now[i].key)
                ++j;
            keys.push_back(now[i].key);
            if (!std::binary_search(touching.begin(), touching.end(), now[i].key)) {
                std::vector<int> manifolds;
                for (std::size_t k = i; k < j; ++k)
                    manifolds.push_back(now[k].manifold);
                makeEvent(manifolds);
            }
            i = j;
        }
        touching = std::move(keys);
    }

    void makeEvent(const std::vector<int>& manifolds) {
        const btPersistentManifold* first = dispatcher.getManifoldByIndexInternal(manifolds.front());
        const btCollisionObject* objectA = first->getBody0();
        Entry& ea = *entryOf(objectA);
        Entry& eb = *entryOf(first->getBody1());
        const Side a = sideOf(ea, first->getContactPoint(0).m_index0);
        const Side b = sideOf(eb, first->getContactPoint(0).m_index1);
        if (!a.collider || !b.collider)
            return;
        PendingEvent e;
        e.trigger = ea.kind == Entry::Kind::Trigger || eb.kind == Entry::Kind::Trigger;
        e.colliderA = a.collider->component;
        e.colliderB = b.collider->component;
        if (a.body)
            e.bodyA = a.body->component;
        if (b.body)
            e.bodyB = b.body->component;
        if (!e.trigger) {
            for (int index : manifolds) {
                const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(index);
                // Bullet's normal points from its second object to its first; ours towards A.
                const float towardsA = m->getBody0() == objectA ? 1.0f : -1.0f;
                for (int p = 0; p < m->getNumContacts(); ++p) {
                    const btManifoldPoint& pt = m->getContactPoint(p);
                    const btVector3 normal = pt.m_normalWorldOnB * towardsA;
                    e.contacts.push_back({toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                          toGlm(normal), pt.getDistance()});
                    e.impulse += toGlm(normal * pt.getAppliedImpulse());
                }
            }
            const btVector3 va = a.body ? a.body->velocityBefore : btVector3(0, 0, 0);
            const btVector3 vb = b.body ? b.body->velocityBefore : btVector3(0, 0, 0);
            e.relativeVelocity = toGlm(vb - va);
        }
        pending.push_back(std::move(e));
    }

    // Calls the receiver side's components: those of its collider's object and, for a collider below
    // a body, those of the body's object. Handles are checked before every call: callbacks may
    // destroy, deactivate or add anything. Destruction takes effect at the end of the frame, so a
    // handler that destroys the other object does not silence that object's own handler; only a
    // deactivated receiver is skipped.
    static void deliverSide(const PendingEvent& e, bool sideA) {
        const Ref<Collider>& mine = sideA ? e.colliderA : e.colliderB;
        const Ref<Collider>& theirs = sideA ? e.colliderB : e.colliderA;
        const Ref<Rigidbody>& myBody = sideA ? e.bodyA : e.bodyB;
        const Ref<Rigidbody>& theirBody = sideA ? e.bodyB : e.bodyA;
        const Collider* me = mine.get();
        const Collider* other = theirs.get();
        if (!me || !other)
            return;
        Collision collision;
        if (!e.trigger) {
            collision.collider = theirs;
            collision.rigidbody = theirBody;
            collision.gameObject =
                theirBody ? Ref<SceneObject>(theirBody->object()) : Ref<SceneObject>(other->object());
            collision.contacts = e.contacts;
            collision.relativeVelocity = e.relativeVelocity;
            collision.impulse = e.impulse;
            if (!sideA) {
                for (ContactPoint& c : collision.contacts)
                    c.normal = -c.normal;
                collision.relativeVelocity = -collision.relativeVelocity;
                collision.impulse = -collision.impulse;
            }
        }
        std::array<Ref<SceneObject>, 2> receivers{Ref<SceneObject>(me->object()), Ref<SceneObject>()};
        if (const Rigidbody* rb = myBody.get(); rb && &rb->object() != &me->object())
            receivers[1] = Ref<SceneObject>(rb->object());
        for (const Ref<SceneObject>& receiver : receivers) {
            const SceneObject* o = receiver.get();
            if (!o)
                continue;
            std::vector<Ref<Component>> targets;
            for (const auto& c : o->components())
                targets.emplace_back(c.get());
            for (const Ref<Component>& target : targets) {
                o = receiver.get();
                if (!o || !o->activeInHierarchy())
                    break;
                Component* c = target.get();
                if (!c || !c->isActiveAndEnabled())
                    continue;
                if (e.trigger) {
                    Collider* otherNow = theirs.get();
                    if (!otherNow)
                        return;
                    c->onTriggerEnter(*otherNow);
                } else {
                    c->onCollisionEnter(collision);
                }
            }
        }
    }

    void deliver() {
        const std::vector<PendingEvent> events = std::exchange(pending, {});
        for (const PendingEvent& e : events) {
            deliverSide(e, true);
            deliverSide(e, false);
        }
    }

    // ---- ray casts ----

    struct RayHitRec {
        btScalar fraction;     // of the ray's length
        btVector3 normal;      // world space, not yet unit
        ColliderRec* collider; // what was hit
    };

    struct RayCollector : btCollisionWorld::RayResultCallback {
        std::uint32_t mask = ~0u;    // layer bits
        bool triggers = false;       // triggers count as hits
        bool closestOnly = false;    // prune farther hits as soon as a nearer one is found
        std::vector<RayHitRec> hits; // in Bullet's order

        bool inMask(int layer) const { return (mask >> layer) & 1u; }

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!e || (e->kind == Entry::Kind::Trigger && !triggers))
                return false;
            if (e->kind == Entry::Kind::Body)
                return e->body->solidParts > 0; // parts are judged by their own layers
            return inMask(e->layer);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Entry* e = entryOf(r.m_collisionObject);
            ColliderRec* c = nullptr;
            if (e->kind == Entry::Kind::Body) {
                // Bullet names the compound child hit in the triangle index.
                c = sideOf(*e, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1).collider;
                if (!c || !inMask(c->layer))
                    return m_closestHitFraction;
            } else {
                c = static_cast<ColliderRec*>(e);
            }
            if (const Collider* comp = c->component.get(); !comp || gone(*comp))
                return m_closestHitFraction; // destroyed this frame, not yet taken out
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({r.m_hitFraction, normal, c});
            m_collisionObject = r.m_collisionObject;
            if (closestOnly)
                m_closestHitFraction = r.m_hitFraction;
            return m_closestHitFraction;
        }
    };

    std::vector<RaycastHit> cast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                                 bool closestOnly) {
        const float length = glm::length(ray.direction);
        if (!std::isfinite(length) || !(length > 1e-6f) || !std::isfinite(glm::dot(ray.origin, ray.origin))) {
            spdlog::error("PHYSICS: a ray cast needs a finite origin and a direction (got ({}, {}, {}) -> "
                          "({}, {}, {}))",
                          ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y,
                          ray.direction.z);
            return {};
        }
        if (!(maxDistance > 0.0f))
            return {};
        const float distance = std::min(maxDistance, kMaxRayDistance);
        const glm::vec3 direction = ray.direction / length;
        prepareQuery();
        RayCollector collector;
        collector.mask = static_cast<std::uint32_t>(layerMask);
        collector.triggers = hitTriggers;
        collector.closestOnly = closestOnly;
        world.rayTest(toBt(ray.origin), toBt(ray.origin + direction * distance), collector);
        auto& hits = collector.hits;
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RayHitRec& x, const RayHitRec& y) { return x.fraction < y.fraction; });
        std::vector<RaycastHit> out;
        std::vector<const ColliderRec*> seen;
        for (const RayHitRec& h : hits) {
            if (std::find(seen.begin(), seen.end(), h.collider) != seen.end())
                continue; // one hit per collider: a terrain reports every triangle it crosses
            seen.push_back(h.collider);
            Collider* comp = h.collider->component.get();
            if (!comp)
                continue;
            RaycastHit hit;
            hit.distance = h.fraction * distance;
            hit.point = ray.origin + direction * hit.distance;
            hit.normal = h.normal.fuzzyZero() ? -direction : glm::normalize(toGlm(h.normal));
            hit.collider = comp;
            if (h.collider->owner && h.collider->owner->component) {
                hit.rigidbody = h.collider->owner->component;
                hit.object = Ref<SceneObject>(h.collider->owner->component->object());
            } else {
                hit.object = Ref<SceneObject>(comp->object());
            }
            out.push_back(std::move(hit));
            if (closestOnly)
                break;
        }
        return out;
    }
};

// ---- the world's face ---------------------------------------------------------------------------------

int& PhysicsWorld::slotOf(Rigidbody& body) {
    return body.worldSlot_;
}
int& PhysicsWorld::slotOf(Collider& collider) {
    return collider.worldSlot_;
}
glm::vec3& PhysicsWorld::keptVelocity(Rigidbody& body, bool angular) {
    return angular ? body.angularVelocity_ : body.velocity_;
}

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}
void PhysicsWorld::deliverEvents() {
    impl_->deliver();
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->gravity = g;
    for (auto& b : impl_->bodies)
        if (b->useGravity && !b->kinematic)
            b->rigid->setGravity(toBt(g));
}

namespace {
bool validLayer(int layer) {
    if (layer >= 0 && layer < PhysicsWorld::kLayerCount)
        return true;
    spdlog::error("PHYSICS: layer {} is outside 0..{}", layer, PhysicsWorld::kLayerCount - 1);
    return false;
}
} // namespace

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b))
        return;
    auto set = [&](int row, int column) {
        std::uint32_t& bits = impl_->meets[static_cast<std::size_t>(row)];
        bits = collide ? bits | (1u << column) : bits & ~(1u << column);
    };
    set(a, b);
    set(b, a);
    impl_->refilterAll = true;
    impl_->structureDirty = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return validLayer(a) && validLayer(b) && impl_->layersMeet(a, b);
}

void PhysicsWorld::setLayerName(int layer, std::string name) {
    if (validLayer(layer))
        impl_->layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::layerName(int layer) const {
    static const std::string none;
    return validLayer(layer) ? impl_->layerNames[static_cast<std::size_t>(layer)] : none;
}

int PhysicsWorld::layerFromName(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && impl_->layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           bool hitTriggers) {
    std::vector<RaycastHit> hits = impl_->cast(ray, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty())
        return false;
    hit = std::move(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    return impl_->cast(ray, maxDistance, layerMask, hitTriggers, false);
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

// ---- joining and leaving ----

void PhysicsWorld::attach(Rigidbody& body) {
    if (slotOf(body) >= 0)
        return;
    auto b = std::make_unique<BodyRec>();
    b->component = &body;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl_->emptyShape, btVector3(1, 1, 1));
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserPointer(static_cast<Entry*>(b.get()));
    b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY); // gravity is set per body
    b->rigid->setDamping(0.0f, 0.0f);                                    // drag is ours
    b->rigid->setLinearVelocity(toBt(keptVelocity(body, false)));
    b->rigid->setAngularVelocity(toBt(keptVelocity(body, true)));
    slotOf(body) = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(std::move(b));
    impl_->structureDirty = true;
}

void PhysicsWorld::detach(Rigidbody& body) {
    if (slotOf(body) >= 0)
        impl_->removeBody(static_cast<std::size_t>(slotOf(body)));
}

void PhysicsWorld::attach(Collider& collider) {
    if (slotOf(collider) >= 0)
        return;
    auto c = std::make_unique<ColliderRec>();
    c->component = &collider;
    slotOf(collider) = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(std::move(c));
    impl_->structureDirty = true;
}

void PhysicsWorld::detach(Collider& collider) {
    if (slotOf(collider) >= 0)
        impl_->removeCollider(static_cast<std::size_t>(slotOf(collider)));
}

// ---- the body side of Rigidbody ----

glm::vec3 PhysicsWorld::velocityOf(const Rigidbody& body, bool angular) {
    const btRigidBody& r = *impl_->rec(body).rigid;
    return toGlm(angular ? r.getAngularVelocity() : r.getLinearVelocity());
}

void PhysicsWorld::setVelocityOf(Rigidbody& body, const glm::vec3& v, bool angular) {
    BodyRec* b = impl_->ready(body);
    if (!b)
        return;
    btRigidBody& r = *b->rigid;
    if (angular)
        r.setAngularVelocity(toBt(v) * r.getAngularFactor());
    else
        r.setLinearVelocity(toBt(v) * r.getLinearFactor());
    r.activate(true);
}

void PhysicsWorld::push(Rigidbody& body, const glm::vec3& amount, ForceMode mode, bool torque) {
    BodyRec* b = impl_->ready(body);
    if (!b || b->kinematic)
        return;
    btRigidBody& r = *b->rigid;
    const btVector3 v = toBt(amount);
    r.activate(true);
    if (!torque) {
        switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            r.applyCentralForce(v * r.getMass());
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            r.setLinearVelocity(r.getLinearVelocity() + v * r.getLinearFactor());
            break;
        }
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        r.applyTorque(v);
        break;
    case ForceMode::Acceleration: {
        // Torque = world inertia tensor * angular acceleration.
        const btVector3 inv = r.getInvInertiaDiagLocal();
        auto moment = [](btScalar x) { return x == 0 ? btScalar(0) : 1 / x; };
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        const btMatrix3x3 inertia =
            basis.scaled(btVector3(moment(inv.x()), moment(inv.y()), moment(inv.z()))) * basis.transpose();
        r.applyTorque(inertia * v);
        break;
    }
    case ForceMode::Impulse:
        r.applyTorqueImpulse(v);
        break;
    case ForceMode::VelocityChange:
        r.setAngularVelocity(r.getAngularVelocity() + v * r.getAngularFactor());
        break;
    }
}

void PhysicsWorld::poseOf(const Rigidbody& body, glm::vec3& position, glm::quat& rotation) {
    const BodyRec& b = impl_->rec(body);
    const Transform& t = body.transform();
    if (!b.inWorld || t.hierarchyVersion() != b.version) {
        // Not built yet, or moved by game code since: the transform is ahead.
        position = t.position();
        rotation = t.rotation();
        return;
    }
    const btTransform pose = b.rigid->getWorldTransform() * b.fromPrincipal;
    position = toGlm(pose.getOrigin());
    rotation = toGlm(pose.getRotation());
}

void PhysicsWorld::move(Rigidbody& body, std::optional<glm::vec3> position,
                        std::optional<glm::quat> rotation) {
    BodyRec* b = impl_->ready(body);
    if (!b)
        return;
    if (!b->kinematic) {
        // Placed at once; the next step teleports the body there.
        Transform& t = body.transform();
        if (position && rotation)
            t.setPositionAndRotation(*position, *rotation);
        else if (position)
            t.setPosition(*position);
        else if (rotation)
            t.setRotation(*rotation);
        return;
    }
    if (!b->hasMove) {
        glm::vec3 p;
        glm::quat q;
        poseOf(body, p, q);
        b->moveTarget = btTransform(toBt(q), toBt(p));
        b->hasMove = true;
    }
    if (position)
        b->moveTarget.setOrigin(toBt(*position));
    if (rotation)
        b->moveTarget.setRotation(toBt(glm::normalize(*rotation)));
}

bool PhysicsWorld::sleeping(const Rigidbody& body) {
    return !impl_->rec(body).rigid->isActive();
}

void PhysicsWorld::wake(Rigidbody& body) {
    impl_->rec(body).rigid->activate(true);
}

void PhysicsWorld::refilter(Rigidbody& body) {
    BodyRec& b = impl_->rec(body);
    if (b.inWorld)
        impl_->world.refreshBroadphaseProxy(b.rigid.get());
}

glm::vec3 PhysicsWorld::inertiaOf(const Rigidbody& body) {
    const BodyRec* b = impl_->ready(body);
    return !b || b->kinematic ? glm::vec3(0.0f) : toGlm(b->inertia);
}

glm::vec3 PhysicsWorld::centerOfMassOf(const Rigidbody& body) {
    const BodyRec* b = impl_->ready(body);
    if (!b)
        return body.transform().position();
    glm::vec3 p;
    glm::quat q;
    poseOf(body, p, q);
    return toGlm((btTransform(toBt(q), toBt(p)) * b->principal).getOrigin());
}

} // namespace platform
