/*
 * Copies a PhysicsWorld's bodies and separate collision objects into a second Bullet world and
 * steps that world alone. The constructor does all the copying: it brings the source up to date,
 * sets up the filter and world settings, then adds bodies and after them colliders. step applies
 * drag from the drags list and runs Bullet once, and the counting methods read the copy. Poses,
 * velocities and drag values are snapshots, while shapes and the pair filter stay shared with the
 * source.
 */
#include "platform/physics/BulletFloor.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace bridge;

// Members are destroyed in reverse order, so the objects go before the world that points at them;
// the destructor therefore takes them out of the world first. The world in turn is declared after
// the dispatcher, broadphase and solver it uses.
struct BulletFloor::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PhysicsWorld::Impl::PairFilter filter; // the world's own: the same pairs meet
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct Drag {
        btRigidBody* body;     // a copied dynamic body
        float linear, angular; // 1/s, the component's
    };
    std::vector<Drag> drags;

    ~Impl() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

BulletFloor::BulletFloor(PhysicsWorld& source) : impl_(std::make_unique<Impl>()) {
    PhysicsWorld::Impl& from = *source.impl_;
    from.prepareQuery(); // everything built and placed as the next step would have it
    Impl& to = *impl_;
    to.filter.impl = &from;
    to.world.getPairCache()->setOverlapFilterCallback(&to.filter);
    // Bullet then refreshes the bounds of active objects only, instead of every object at each
    // step.
    to.world.setForceUpdateAllAabbs(false);
    to.world.setGravity(btVector3(0, 0, 0));
    for (const auto& bp : from.bodies) {
        const BodyRec& b = *bp;
        if (!b.inWorld)
            continue;
        const btRigidBody& r = *b.rigid;
        const btVector3 inv = r.getInvInertiaDiagLocal();
        // Bullet stores inverses, with 0 for immovable: an inverse mass of 0.5 gives mass 2, and 0
        // stays 0 instead of dividing by zero.
        auto moment = [](btScalar x) { return x == 0 ? btScalar(0) : 1 / x; };
        const btScalar mass = r.getInvMass() == 0 ? 0 : 1 / r.getInvMass();
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(r.getCollisionShape()),
            btVector3(moment(inv.x()), moment(inv.y()), moment(inv.z())));
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setWorldTransform(r.getWorldTransform());
        // Building a body with mass 0 marks it static; the source's flags replace that mark, so a
        // kinematic body keeps its own kind.
        copy->setCollisionFlags(r.getCollisionFlags());
        copy->setFlags(r.getFlags());
        copy->setUserPointer(r.getUserPointer());
        copy->setLinearFactor(r.getLinearFactor());
        copy->setAngularFactor(r.getAngularFactor());
        copy->setLinearVelocity(r.getLinearVelocity());
        copy->setAngularVelocity(r.getAngularVelocity());
        copy->setCcdMotionThreshold(r.getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(r.getCcdSweptSphereRadius());
        copy->setFriction(r.getFriction());
        copy->setRestitution(r.getRestitution());
        copy->setDamping(0, 0);
        // The raw pointer stays valid when copy is moved into objects below, since only ownership
        // changes hands.
        if (const Rigidbody* rb = b.component.get(); rb && !b.kinematic)
            to.drags.push_back({copy.get(), rb->drag, rb->angularDrag});
        copy->setSleepingThresholds(r.getLinearSleepingThreshold(), r.getAngularSleepingThreshold());
        to.world.addRigidBody(copy.get(), kAllFilter, kAllFilter);
        // addRigidBody gives a moving body the world's gravity, which is zero here, so the body's
        // own gravity has to be set afterwards.
        copy->setGravity(r.getGravity());
        copy->forceActivationState(r.getActivationState()); // asleep where the world's body sleeps
        copy->setDeactivationTime(r.getDeactivationTime());
        to.objects.push_back(std::move(copy));
    }
    for (const auto& cp : from.colliders) {
        const ColliderRec& c = *cp;
        if (!c.object)
            continue;
        std::unique_ptr<btCollisionObject> copy;
        if (c.role == Role::Trigger)
            copy = std::make_unique<btGhostObject>();
        else
            copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(c.object->getCollisionShape());
        copy->setCollisionFlags(c.object->getCollisionFlags());
        copy->setUserPointer(c.object->getUserPointer());
        copy->setWorldTransform(c.object->getWorldTransform());
        to.world.addCollisionObject(copy.get(), kAllFilter, kAllFilter);
        copy->forceActivationState(c.object->getActivationState());
        to.objects.push_back(std::move(copy));
    }
}

BulletFloor::~BulletFloor() = default;

void BulletFloor::step(float dt) {
    // Our drag, as the world applies it: Bullet's own damping cannot express a strong drag in floats
    // (it would stop the body dead), and the copy must move as the original does.
    for (const Impl::Drag& d : impl_->drags) {
        d.body->setLinearVelocity(d.body->getLinearVelocity() * Rigidbody::dragFactor(d.linear, dt));
        d.body->setAngularVelocity(d.body->getAngularVelocity() * Rigidbody::dragFactor(d.angular, dt));
    }
    // With 0 as the substep limit Bullet takes a single step of dt and carries no leftover time
    // into the next call.
    impl_->world.stepSimulation(dt, 0, dt);
}

std::size_t BulletFloor::bodyCount() const {
    // Bullet's list leaves out bodies flagged static but includes kinematic ones.
    return static_cast<std::size_t>(impl_->world.getNonStaticRigidBodies().size());
}

std::size_t BulletFloor::objectCount() const {
    return impl_->objects.size();
}

std::size_t BulletFloor::sleepingCount() const {
    std::size_t n = 0;
    const auto& bodies = impl_->world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
        n += bodies[i]->isActive() ? 0 : 1;
    return n;
}

} // namespace platform
