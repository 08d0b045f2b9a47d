#pragma once
// The world's own records and the Bullet objects behind them, shared by the implementation files of
// PhysicsWorld (joining, shapes, keeping up with the scene, the step and its events, ray casts).
// Nothing outside this folder includes it.

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace bridge {

constexpr float kMinMass = 1e-4f;       // kg; Bullet treats 0 as static
constexpr float kMinExtent = 5e-4f;     // m; thinner shapes are given this half size
constexpr float kMaxRayDistance = 1e5f; // m; longer rays lose precision in the fraction
constexpr float kPoseTolerance = 1e-5f; // m and radians-ish; below this a recomputed pose is unchanged
constexpr int kAllFilter = -1;          // Bullet group/mask: our own filter decides who meets
// A body falls asleep after Bullet's two seconds with both speeds below this. Bullet compares
// squares, and the square of this is the smallest float above zero: only a body whose velocity and
// spin are exactly zero (as glm::length sees them) sleeps. The game asks whether a plane moves at all
// (speed > 0), and a plane slowed by drag keeps a tiny speed for minutes; any larger threshold would
// stop it early and answer that question differently.
inline const float kSleepSpeed = std::sqrt(std::numeric_limits<float>::denorm_min()); // m/s and rad/s
// The threshold Bullet gets for a body's sleepSpeed: the exact-zero one unless a usable larger one is set.
inline float sleepThreshold(float sleepSpeed) {
    return std::isfinite(sleepSpeed) && sleepSpeed > kSleepSpeed ? sleepSpeed : kSleepSpeed;
}

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform poseOfTransform(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

inline bool nearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance)
        return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kPoseTolerance * kPoseTolerance)
            return false;
    return true;
}

inline std::uint64_t keyOf(const Object& o) {
    return (static_cast<std::uint64_t>(o.handleIndex()) << 32) | o.handleGeneration();
}

inline int layerOf(const SceneObject& o) {
    const int l = o.layer();
    return l >= 0 && l < PhysicsWorld::kLayerCount ? l : 0;
}

// Destroyed objects stay until the end of the frame; the world lets them go at once.
inline bool gone(const Component& c) {
    return c.destroyRequested() || c.object().destroyRequested();
}

// A body's mass as Bullet gets it: positive and finite.
inline float usableMass(float mass) {
    return std::isfinite(mass) && mass >= kMinMass ? mass : kMinMass;
}
// Equal, counting NaN as equal to itself, so a bad value is noticed once, not every step.
inline bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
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
    std::uint64_t key = 0;   // handle key of the component it stands for (pairs are named by it)
};

// The records are the world's own; Bullet only hands their addresses back.
inline Entry* entryOf(const btCollisionObject* o) {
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
    // Looked at every step, so kept together at the front.
    Transform* transform = nullptr;            // the collider's own, watched (lives as long as the record)
    std::uint64_t version = 0;                 // transform version last looked at
    bool reshaped = false;                     // a shape field was set since the shape was compared
    Ref<Collider> component;                   // the collider this record builds
    Role role = Role::None;                    // how it is in the world now
    ColliderShape built;                       // the shape fields it was built from
    glm::vec3 builtScale{1.0f};                // the object scale it was built with
    bool builtTrigger = false;                 // isTrigger when it was built
    float volume = 0.0f;                       // m³ of the scaled shape, spreads the body's mass
    std::vector<float> samples;                // terrain heights Bullet reads (it keeps a pointer)
    btVector3 terrainOffset{0, 0, 0};          // terrain: shape middle from sample (0, 0), metres
    std::unique_ptr<btCollisionShape> shape;   // the primitive
    std::unique_ptr<btCollisionObject> object; // static or ghost object; empty for a part
    BodyRec* owner = nullptr;                  // the body it belongs to (part, or trigger on a body)
    int childIndex = -1;                       // part: index in the owner's compound
    btTransform local = btTransform::getIdentity(); // part, trigger on a body: pose in the owner's frame
    bool needsPlace = true;                         // build and place at the next refresh
    bool lookAgain = true;                          // find the owner body again at the next refresh
    std::uint64_t movedInStep = 0;                  // trigger: the step it was last placed or moved for
};

struct BodyRec : Entry {
    BodyRec() : Entry(Kind::Body) { body = this; }
    Ref<Rigidbody> component;                  // the body this record simulates
    Rigidbody* rigidbody = nullptr;            // the same, for the per-step passes (the record leaves first)
    Transform* transform = nullptr;            // its transform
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
    float sleepSpeed = 0.0f;                          // sleepSpeed as last applied
    std::uint64_t version = 0;                        // transform version last written or followed
    btTransform written = btTransform::getIdentity(); // object pose last written to the transform
    std::optional<btTransform> followed; // object pose last taken from the transform, while still true
    bool hasMove = false;                // kinematic movePosition / moveRotation pending
    btTransform moveTarget = btTransform::getIdentity(); // where that move goes (object pose)
    bool writeBack = false;            // kinematic moved by a move this step: update its transform
    bool triggersMoved = false;        // a trigger on it moved relative to it since its pose was set
    btVector3 velocityBefore{0, 0, 0}; // m/s as the step began, for relative velocities
};

struct PairKey {
    std::uint64_t a = 0, b = 0; // handle keys, a < b
    auto operator<=>(const PairKey&) const = default;
};

struct PendingEvent {
    bool trigger = false;               // a trigger entry rather than a contact
    bool exit = false;                  // a trigger pair that stopped overlapping
    Ref<Collider> colliderA, colliderB; // the two colliders that met
    Ref<Rigidbody> bodyA, bodyB;        // their bodies (empty for static ones)
    std::vector<ContactPoint> contacts; // as seen from A
    glm::vec3 relativeVelocity{0.0f};   // B's minus A's
    glm::vec3 impulse{0.0f};            // on A
};

} // namespace bridge

// ---- the world's state ----------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    using Entry = bridge::Entry;
    using BodyRec = bridge::BodyRec;
    using ColliderRec = bridge::ColliderRec;
    using PairKey = bridge::PairKey;
    using PendingEvent = bridge::PendingEvent;

    // Decides for Bullet's broadphase which pairs are worth a narrow test.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Entry* a = bridge::entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const Entry* b = bridge::entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
            return a && b && impl->canMeet(*a, *b);
        }
    };

    // Bullet tests a pair when one of its objects is awake. A trigger counts as awake while its
    // body is, and in the step after it was placed or moved; otherwise a trigger and what sleeps
    // in it stay as the last test left them (the same touches, so no new enter events).
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        const Impl* impl = nullptr;
        int tested = 0; // pairs let through since the count was last cleared
        bool awake(const btCollisionObject& o) const;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            const bool test = (awake(*a) || awake(*b)) && a->checkCollideWith(b) && b->checkCollideWith(a);
            tested += test ? 1 : 0;
            return test;
        }
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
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
    // Trigger pairs overlapping after the last step, with who met, so the step that parts them can
    // tell both sides.
    std::vector<std::pair<PairKey, PendingEvent>> triggerTouching;
    std::uint64_t queryStamp = 0; // Transform::changeStamp() when the last query had caught up
    // Scene::destroyRequestStamp() and SceneObject::layerStamp() when every record was last looked at: while
    // they and the structure stay, only colliders that moved or were reshaped need a look.
    std::uint64_t destroyStamp = 0;
    std::uint64_t layerStamp = 0;
    // Transform::watchedChangeStamp() when every collider's move had been seen, and whether a shape
    // field was set since every shape was compared.
    std::uint64_t watchedStamp = 0;
    bool anyReshaped = false;
    // Bodies awake as the last step began, and the manifolds and pairs Bullet had after it: a step
    // in which nothing was awake and no pair was tested leaves the touching pairs as they were.
    bool anyAwake = true;
    int manifoldsAfterStep = -1;
    struct Touch {
        PairKey key;  // the pair
        int manifold; // one of its contact manifolds
    };
    std::vector<Touch> touchScratch; // collectEvents' working lists, kept to save allocations
    std::vector<PairKey> keysScratch;
    std::uint64_t stepCount = 1; // steps taken, plus one: the number of the next step

    Impl();
    ~Impl();

    // Which pairs meet (PhysicsWorld.cpp).
    bool layersMeet(int a, int b) const { return (meets[static_cast<std::size_t>(a)] >> b) & 1u; }
    bool canMeet(const Entry& a, const Entry& b) const;

    BodyRec& rec(const Rigidbody& rb) {
        return *bodies[static_cast<std::size_t>(slotOf(const_cast<Rigidbody&>(rb)))];
    }

    // Joining and leaving (PhysicsJoining.cpp).
    void removeBody(std::size_t i);
    void removeCollider(std::size_t i);
    void forgetTouches(std::uint64_t key);

    // Building shapes and bodies (PhysicsShapes.cpp).
    std::unique_ptr<btCollisionShape> makeShape(ColliderRec& c, const Collider& comp, const ColliderShape& s);
    static btTransform ownPose(const ColliderRec& c, const Collider& comp);
    static btTransform localPose(const ColliderRec& c, const Collider& comp, const BodyRec& owner);
    void place(ColliderRec& c, Collider& comp);
    btTransform triggerOrStaticPose(const ColliderRec& c, const Collider& comp) const;
    void unplace(ColliderRec& c);
    BodyRec* findOwner(const Collider& comp);
    static bool settingsChanged(const BodyRec& b, const Rigidbody& rb);
    void applySettings(BodyRec& b, const Rigidbody& rb);
    void rebuildBody(BodyRec& b);

    // Waking (PhysicsSync.cpp): a sleeping body is skipped by Bullet until something wakes it, so
    // every change that could move one wakes it, and what came, went or moved wakes the bodies
    // around it (Bullet itself wakes a sleeping body only when a moving one touches it).
    void wakeAround(const btVector3& lo, const btVector3& hi);
    void wakeAround(const btCollisionObject& o); // every body whose box meets o's
    void wakeAll();

    // Keeping up with the scene: poses in and out (PhysicsSync.cpp).
    void refresh(bool compareShapes);
    void refreshChanged(bool compareShapes);
    void updateCollider(ColliderRec& c, Collider& comp, bool compareShapes);
    void prepareQuery();
    void syncPoses();
    void writeBack();
    BodyRec* ready(const Rigidbody& rb);
    bool catchUp(BodyRec& b, const Rigidbody& rb);

    // The step and its enter events (PhysicsStep.cpp).
    struct Side {
        ColliderRec* collider = nullptr; // the collider that touched
        BodyRec* body = nullptr;         // its body, if any
    };
    static Side sideOf(Entry& e, int childIndex);
    static std::uint64_t keyOfEntry(const Entry& e);
    void step(float dt);
    void collectEvents();
    void makeEvent(const std::vector<int>& manifolds);
    static void deliverSide(const PendingEvent& e, bool sideA);
    void deliver();

    // Ray casts (PhysicsRaycast.cpp).
    struct RayHitRec;
    struct RayCollector;
    std::vector<RaycastHit> cast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                                 bool closestOnly);
};

} // namespace platform
