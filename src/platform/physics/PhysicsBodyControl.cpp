// What Rigidbody's methods do to a body in the world: velocities, pushes, poses and moves, sleep.

#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace bridge;

glm::vec3 PhysicsWorld::velocityOf(const Rigidbody& body, bool angular) {
    const btRigidBody& r = *impl_->rec(body).rigid;
    return toGlm(angular ? r.getAngularVelocity() : r.getLinearVelocity());
}

// Frozen axes have factor 0 and drop their part: with factors (1, 0, 1), a velocity of (3, 5, 0)
// is stored as (3, 0, 0). The body is woken because Bullet does not move a sleeping one.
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

// Forces and torques add up in Bullet until the step uses them, while impulses and velocity
// changes alter the velocity at once. A kinematic body ignores all of them.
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
            // Multiplying by mass cancels Bullet's later division: for 4 kg, an acceleration of 2
            // becomes a force of 8.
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
        // An inverse moment of 0 means the axis cannot be turned. It maps to 0 here, which avoids
        // dividing by zero and gives that axis no torque.
        auto moment = [](btScalar x) { return x == 0 ? btScalar(0) : 1 / x; };
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        // scaled() multiplies the columns of the basis, so this is R * D * transpose(R): the local
        // diagonal tensor turned into world axes.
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
    // The rigid body's frame is the object's pose times principal, so the inverse on the right
    // gives back the object's pose.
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
    // The first move starts from the current pose, so a call giving only a position keeps the
    // rotation. Later calls, while hasMove is set, change just the part they name, so separate
    // position and rotation moves combine.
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
    if (b.inWorld) {
        // Renewing the proxy drops the body's cached pairs, so the collision filter is asked about
        // them again.
        impl_->world.refreshBroadphaseProxy(b.rigid.get());
        impl_->wakeAround(*b.rigid); // a pair that no longer meets lets go
    }
}

glm::vec3 PhysicsWorld::inertiaOf(const Rigidbody& body) {
    const BodyRec* b = impl_->ready(body);
    // These are moments about the body's principal axes, not the object's own. Zero stands for a
    // kinematic body or one that is not ready.
    return !b || b->kinematic ? glm::vec3(0.0f) : toGlm(b->inertia);
}

glm::vec3 PhysicsWorld::centerOfMassOf(const Rigidbody& body) {
    const BodyRec* b = impl_->ready(body);
    if (!b)
        return body.transform().position();
    glm::vec3 p;
    glm::quat q;
    poseOf(body, p, q);
    // principal holds the centre of mass in the object's frame: an unrotated object at (0, 2, 0)
    // with principal origin (0.5, 0, 0) gives (0.5, 2, 0).
    return toGlm((btTransform(toBt(q), toBt(p)) * b->principal).getOrigin());
}

} // namespace platform
