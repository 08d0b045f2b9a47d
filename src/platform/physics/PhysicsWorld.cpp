// The world's face: construction, gravity, which layers meet, names for layers.

#include "platform/physics/PhysicsWorldImpl.h"

#include <spdlog/spdlog.h>

namespace platform {

using namespace bridge;

PhysicsWorld::Impl::Impl() {
    // Every bit set: all layers meet until setLayerCollision clears a pair.
    meets.fill(~0u);
    layerNames[0] = "Default";
    filter.impl = this;
    dispatcher.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);  // static objects are updated when they move
    world.setGravity(btVector3(0, 0, 0)); // each body gets its own (or none)
}

// Lets a trigger count as awake although Bullet sees its object as inactive: when it was moved for
// this step, or rides on an active body. Moves are stamped with stepCount before the simulation
// and the count rises after it, so a trigger moved at count 7 is awake in that step only;
// afterwards 7 no longer equals 8.
bool PhysicsWorld::Impl::Dispatcher::awake(const btCollisionObject& o) const {
    if (o.isActive())
        return true;
    const Entry* e = entryOf(&o);
    if (!e || e->kind != Entry::Kind::Trigger)
        return false;
    const auto& c = static_cast<const ColliderRec&>(*e);
    return c.movedInStep == impl->stepCount || (c.owner && c.owner->inWorld && c.owner->rigid->isActive());
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world looks at its objects when it goes: take them out first.
    for (auto& c : colliders) {
        // A collider that is a part of a body has no object of its own to take out.
        if (c->object)
            world.removeCollisionObject(c->object.get());
        if (Collider* comp = c->component.get()) {
            comp->transform().unwatch();
            // Components can outlive the world; a negative slot marks them as having no record, so
            // no stale index is used.
            slotOf(*comp) = -1;
        }
    }
    for (auto& b : bodies) {
        if (b->inWorld)
            world.removeRigidBody(b->rigid.get());
        if (Rigidbody* rb = b->component.get())
            slotOf(*rb) = -1;
    }
}

// Decides whether a pair is worth testing at all, cheapest check first. A still trigger and a
// kinematic body may meet, since any body counts as a mover there; a kinematic body and a static
// collider may not, since neither can be pushed.
bool PhysicsWorld::Impl::canMeet(const Entry& a, const Entry& b) const {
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

// The slot is the component's index in the world's record table, negative while it has none. It is
// returned by reference so that the world can update it.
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
// Defined here because destroying the unique_ptr needs the complete Impl.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->gravity = g;
    for (auto& b : impl_->bodies)
        if (b->useGravity && !b->kinematic) {
            b->rigid->setGravity(toBt(g));
            // A sleeping body would otherwise ignore the new gravity until something else woke it.
            b->rigid->activate(true);
        }
}

namespace {
// Guards the table index and the bit shift, both undefined outside the range.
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
    // Both directions are written to keep the table symmetric: for layers 3 and 5, row 3 changes
    // bit 5 and row 5 changes bit 3.
    auto set = [&](int row, int column) {
        std::uint32_t& bits = impl_->meets[static_cast<std::size_t>(row)];
        bits = collide ? bits | (1u << column) : bits & ~(1u << column);
    };
    set(a, b);
    set(b, a);
    impl_->refilterAll = true;
    // Forces the next refresh into its full pass, the only one that acts on refilterAll; pairs
    // Bullet already holds keep their old answer until then.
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
    // Static, so the reference returned for a bad layer stays valid.
    static const std::string none;
    return validLayer(layer) ? impl_->layerNames[static_cast<std::size_t>(layer)] : none;
}

// The lowest layer wins when names repeat. An empty name finds nothing, as it would otherwise
// match the first unnamed layer.
int PhysicsWorld::layerFromName(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && impl_->layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// Counts records, including bodies not currently in Bullet's world.
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

} // namespace platform
