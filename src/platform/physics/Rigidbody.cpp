/*
 * Puts the game's calls on a body through one test, the sign of worldSlot_. Below zero the body is
 * out of the world, and answers come from the two kept velocities and the transform; from zero up
 * the call goes to the engine's PhysicsWorld, which holds the live state. The enable, disable and
 * destroy hooks attach and detach the body there. The list of ignored bodies is kept here in both
 * states.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Out of the world (inactive object, disabled component) a body keeps its velocities and ignores
// forces; its pose is its transform's.

glm::vec3 Rigidbody::velocity() const {
    return worldSlot_ < 0 ? velocity_ : engine().physics().velocityOf(*this, false);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (worldSlot_ < 0)
        velocity_ = v;
    else
        engine().physics().setVelocityOf(*this, v, false);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return worldSlot_ < 0 ? angularVelocity_ : engine().physics().velocityOf(*this, true);
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (worldSlot_ < 0)
        angularVelocity_ = w;
    else
        engine().physics().setVelocityOf(*this, w, true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (worldSlot_ >= 0)
        engine().physics().push(*this, force, mode, false);
}

// The vector is turned by the rotation at the moment of the call, so later spin does not redirect
// it: with the object turned 90 degrees about +Y, (0, 0, 1) is pushed as (1, 0, 0).
void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (worldSlot_ >= 0)
        engine().physics().push(*this, torque, mode, true);
}

void Rigidbody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

// Out of the world this is false, so false alone does not mean the body is being simulated.
bool Rigidbody::isSleeping() const {
    return worldSlot_ >= 0 && engine().physics().sleeping(*this);
}

void Rigidbody::wakeUp() {
    if (worldSlot_ >= 0)
        engine().physics().wake(*this);
}

void Rigidbody::ignoreCollisionWith(Rigidbody& other) {
    // A pair listed on either side returns here, so repeated calls neither grow the list nor
    // refilter again.
    if (&other == this || ignoresCollisionWith(other))
        return;
    ignored_.push_back(Ref<Rigidbody>(other));
    // A pair already in contact is judged again at the next step.
    if (worldSlot_ >= 0)
        engine().physics().refilter(*this);
}

bool Rigidbody::ignoresCollisionWith(const Rigidbody& other) const {
    auto listed = [&](const Rigidbody& a, const Rigidbody& b) { // b is in a's list
        for (const Ref<Rigidbody>& r : a.ignored_)
            if (r.get() == &b)
                return true;
        return false;
    };
    // ignoreCollisionWith writes only to the caller's list, so both are searched to give the same
    // answer whichever body is asked.
    return listed(*this, other) || listed(other, *this);
}

glm::vec3 Rigidbody::position() const {
    if (worldSlot_ < 0)
        return transform().position();
    glm::vec3 p;
    glm::quat q;
    engine().physics().poseOf(*this, p, q);
    return p;
}

glm::quat Rigidbody::rotation() const {
    if (worldSlot_ < 0)
        return transform().rotation();
    glm::vec3 p;
    glm::quat q;
    engine().physics().poseOf(*this, p, q);
    return q;
}

void Rigidbody::movePosition(const glm::vec3& p) {
    if (worldSlot_ < 0)
        transform().setPosition(p);
    else
        engine().physics().move(*this, p, std::nullopt);
}

void Rigidbody::moveRotation(const glm::quat& q) {
    if (worldSlot_ < 0)
        transform().setRotation(q);
    else
        engine().physics().move(*this, std::nullopt, q);
}

// Zero while out of the world, so check before dividing by it.
glm::vec3 Rigidbody::inertiaTensor() const {
    return worldSlot_ < 0 ? glm::vec3(0.0f) : engine().physics().inertiaOf(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return worldSlot_ < 0 ? transform().position() : engine().physics().centerOfMassOf(*this);
}

void Rigidbody::onEnable() {
    engine().physics().attach(*this);
}
void Rigidbody::onDisable() {
    engine().physics().detach(*this);
}
void Rigidbody::onDestroy() {
    engine().physics().detach(*this);
}

} // namespace platform
