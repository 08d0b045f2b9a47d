// Bodies and colliders joining and leaving the world.

#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace bridge;

// Takes the record out by moving the last one into its place, so indices stay dense but a body's
// slot can change. Velocities are saved first, so that attach() can give them to the new rigid
// body when the component comes back.
void PhysicsWorld::Impl::removeBody(std::size_t i) {
    BodyRec& b = *bodies[i];
    if (Rigidbody* rb = b.component.get()) {
        keptVelocity(*rb, false) = toGlm(b.rigid->getLinearVelocity());
        keptVelocity(*rb, true) = toGlm(b.rigid->getAngularVelocity());
        slotOf(*rb) = -1;
        forgetTouches(keyOf(*rb));
    }
    if (b.inWorld) {
        wakeAround(*b.rigid); // what rested on it falls
        world.removeRigidBody(b.rigid.get());
    }
    // Its colliders become static or join another body at the next refresh.
    for (ColliderRec* c : std::exchange(b.members, {})) {
        // Just triggers have a collision object of their own here. A solid part lives inside the
        // body's shape, so the reset below does nothing for it.
        if (c->role == Role::Trigger)
            world.removeCollisionObject(c->object.get());
        c->object.reset();
        c->owner = c->body = nullptr;
        c->role = Role::None;
        // lookAgain makes place() search for an owner again instead of keeping the one cleared
        // above.
        c->needsPlace = c->lookAgain = true;
    }
    // This frees the old record, so b must not be used from here on. Removing index 1 of 4 moves
    // record 3 to index 1, and its component's slot must follow.
    bodies[i] = std::move(bodies.back());
    bodies.pop_back();
    if (i < bodies.size())
        if (Rigidbody* moved = bodies[i]->component.get())
            slotOf(*moved) = static_cast<int>(i);
    structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(std::size_t i) {
    ColliderRec& c = *colliders[i];
    // Must run while the record is alive: it takes the raw pointer to c out of the owner's member
    // list and the shape out of the owner's compound.
    unplace(c);
    if (Collider* comp = c.component.get()) {
        comp->transform().unwatch();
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
void PhysicsWorld::Impl::forgetTouches(std::uint64_t key) {
    // The key may be on either side of a pair, so both are compared.
    std::erase_if(touching, [key](const PairKey& p) { return p.a == key || p.b == key; });
    std::erase_if(triggerTouching, [key](const auto& t) { return t.first.a == key || t.first.b == key; });
}

// ---- joining and leaving ----

void PhysicsWorld::attach(Rigidbody& body) {
    if (slotOf(body) >= 0)
        return;
    auto b = std::make_unique<BodyRec>();
    b->component = &body;
    b->rigidbody = &body;
    b->transform = &body.transform();
    b->key = keyOf(body);
    // Mass, inertia and the empty shape are placeholders until rebuildBody() sets the real ones.
    // There is no motion state, so poses are read from and written to the rigid body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl_->emptyShape, btVector3(1, 1, 1));
    b->rigid = std::make_unique<btRigidBody>(info);
    // The user pointer is a void*, so the record is converted to its Entry base first. Reading it
    // back as an Entry* is valid only then.
    b->rigid->setUserPointer(static_cast<Entry*>(b.get()));
    b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY); // gravity is set per body
    b->rigid->setDamping(0.0f, 0.0f);                                    // drag is ours
    b->rigid->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    b->rigid->setLinearVelocity(toBt(keptVelocity(body, false)));
    b->rigid->setAngularVelocity(toBt(keptVelocity(body, true)));
    // The size before push_back is the index the new record will get.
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
    c->key = keyOf(collider);
    c->transform = &collider.transform();
    // Paired with the unwatch() in removeCollider().
    c->transform->watch();
    slotOf(collider) = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(std::move(c));
    impl_->structureDirty = true;
}

void PhysicsWorld::reshape(Collider& collider) {
    // The collider must be in the world, since a slot of -1 would index far out of range;
    // shapeChanged() checks this before calling. Only flags are set, so several edits in a row
    // cost one rebuild.
    impl_->colliders[static_cast<std::size_t>(slotOf(collider))]->reshaped = true;
    impl_->anyReshaped = true;
}

void PhysicsWorld::detach(Collider& collider) {
    if (slotOf(collider) >= 0)
        impl_->removeCollider(static_cast<std::size_t>(slotOf(collider)));
}

} // namespace platform
