// The step (our drag, Bullet's step, poses written back) and the contact, trigger enter and trigger
// exit events it finds, delivered to the receivers' components.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <tuple>

namespace platform {

using namespace bridge;

void PhysicsWorld::Impl::step(float dt) {
    refresh(true);
    syncPoses();
    anyAwake = false;
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld)
            continue;
        btRigidBody& r = *b.rigid;
        const bool awake = r.isActive();
        anyAwake = anyAwake || awake;
        // A sleeping body's velocities are zero (Bullet clears them as it falls asleep): no drag.
        if (awake && !b.kinematic) {
            const Rigidbody& rb = *b.rigidbody;
            r.setLinearVelocity(r.getLinearVelocity() * Rigidbody::dragFactor(rb.drag, dt));
            r.setAngularVelocity(r.getAngularVelocity() * Rigidbody::dragFactor(rb.angularDrag, dt));
        }
        b.velocityBefore = r.getLinearVelocity();
    }
    dispatcher.tested = 0;
    world.stepSimulation(dt, 0, dt);
    ++stepCount;
    writeBack();
    aabbsStale = true;
    collectEvents();
}

// The collider of a Bullet object; for a body, the part at that compound child index.
PhysicsWorld::Impl::Side PhysicsWorld::Impl::sideOf(Entry& e, int childIndex) {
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

std::uint64_t PhysicsWorld::Impl::keyOfEntry(const Entry& e) {
    return e.kind == Entry::Kind::Body ? e.body->key : e.key;
}

// Pairs touching now that did not touch after the previous step become events.
void PhysicsWorld::Impl::collectEvents() {
    const int count = dispatcher.getNumManifolds();
    // Nothing awake and no pair tested: Bullet made, changed and dropped no manifold (a pair that
    // left changes the count), so the same pairs touch and nothing enters or leaves.
    if (!anyAwake && dispatcher.tested == 0 && count == manifoldsAfterStep)
        return;
    manifoldsAfterStep = count;
    std::vector<Touch>& now = touchScratch;
    now.clear();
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
    std::vector<PairKey>& keys = keysScratch;
    keys.clear();
    for (std::size_t i = 0; i < now.size();) {
        std::size_t j = i;
        while (j < now.size() && now[j].key == now[i].key)
            ++j;
        keys.push_back(now[i].key);
        if (!std::binary_search(touching.begin(), touching.end(), now[i].key)) {
            std::vector<int> manifolds;
            for (std::size_t k = i; k < j; ++k)
                manifolds.push_back(now[k].manifold);
            const std::size_t before = pending.size();
            makeEvent(manifolds);
            if (pending.size() > before && pending.back().trigger)
                triggerTouching.emplace_back(now[i].key, pending.back());
        }
        i = j;
    }
    // Trigger pairs no longer overlapping leave (a pair that left the world was dropped already).
    std::erase_if(triggerTouching, [&](std::pair<PairKey, PendingEvent>& t) {
        if (std::binary_search(keys.begin(), keys.end(), t.first))
            return false;
        t.second.exit = true;
        pending.push_back(std::move(t.second));
        return true;
    });
    touching.swap(keys);
}

void PhysicsWorld::Impl::makeEvent(const std::vector<int>& manifolds) {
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
void PhysicsWorld::Impl::deliverSide(const PendingEvent& e, bool sideA) {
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
                if (e.exit)
                    c->onTriggerExit(*otherNow);
                else
                    c->onTriggerEnter(*otherNow);
            } else {
                c->onCollisionEnter(collision);
            }
        }
    }
}

void PhysicsWorld::Impl::deliver() {
    const std::vector<PendingEvent> events = std::exchange(pending, {});
    for (const PendingEvent& e : events) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
}

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}
void PhysicsWorld::deliverEvents() {
    impl_->deliver();
}

} // namespace platform
