// Keeping up with the scene: components that joined, left or changed are (re)built, game moves of
// transforms reach the bodies before a step or query, and the step's poses go back to the transforms.

#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/Scene.h"

namespace platform {

using namespace bridge;

void PhysicsWorld::Impl::wakeAround(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            if (btRigidBody* r = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
                r && !r->isActive())
                r->activate(true);
            return true;
        }
    } waker;
    broadphase.aabbTest(lo, hi, waker);
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
    if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle())
        wakeAround(proxy->m_aabbMin, proxy->m_aabbMax);
}

void PhysicsWorld::Impl::wakeAll() {
    for (auto& b : bodies)
        b->rigid->activate(true);
}

// Brings the world in line with its components: leavers go, new and edited colliders are
// (re)built, bodies whose parts or settings changed are rebuilt. compareShapes: also look at
// the shape fields of colliders that did not move (once per step; queries skip it).
void PhysicsWorld::Impl::refresh(bool compareShapes) {
    if (!structureDirty && destroyStamp == Scene::destroyRequestStamp() &&
        layerStamp == SceneObject::layerStamp()) {
        refreshChanged(compareShapes);
        return;
    }
    destroyStamp = Scene::destroyRequestStamp();
    layerStamp = SceneObject::layerStamp();
    watchedStamp = Transform::watchedChangeStamp();
    anyReshaped = anyReshaped && !compareShapes;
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
            if (c.object) {
                world.refreshBroadphaseProxy(c.object.get());
                wakeAround(*c.object);
            } else if (c.owner && c.owner->inWorld) {
                c.owner->rigid->activate(true); // a part's layer is judged in ray casts only
            }
        }
        ++i;
    }
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        Rigidbody& rb = *b.component.get();
        if (catchUp(b, rb))
            continue;
        const int layer = layerOf(rb.object());
        if (layer != b.layer) {
            b.layer = layer;
            world.refreshBroadphaseProxy(b.rigid.get());
            wakeAround(*b.rigid);
        }
    }
    if (refilterAll) {
        refilterAll = false;
        btCollisionObjectArray& all = world.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            world.refreshBroadphaseProxy(all[i]);
        wakeAll(); // pairs that met may not any more, and the other way round
    }
    structureDirty = false;
}

// refresh when nothing joined, left, was destroyed or changed layer: the colliders that moved or had
// a shape field set, in table order as the whole pass takes them, then the bodies' settings. A record
// lives no longer than its collider (it leaves in onDisable / onDestroy), so its transform is there.
void PhysicsWorld::Impl::refreshChanged(bool compareShapes) {
    const std::uint64_t watched = Transform::watchedChangeStamp();
    if (watched != watchedStamp || (compareShapes && anyReshaped)) {
        for (const auto& cp : colliders) {
            ColliderRec& c = *cp;
            if (c.transform->hierarchyVersion() != c.version || (compareShapes && c.reshaped))
                updateCollider(c, *c.component.get(), compareShapes);
        }
        watchedStamp = watched;
        anyReshaped = anyReshaped && !compareShapes;
    }
    for (auto& bp : bodies)
        catchUp(*bp, *bp->rigidbody);
    structureDirty = false;
}

void PhysicsWorld::Impl::updateCollider(ColliderRec& c, Collider& comp, bool compareShapes) {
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
    if (!c.needsPlace && (moved || compareShapes)) {
        c.reshaped = false;
        if (comp.isTrigger() != c.builtTrigger || comp.shape() != c.built ||
            (moved && t.lossyScale() != c.builtScale))
            c.needsPlace = true;
    }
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
                c.owner->triggersMoved = true;
                break;
            }
            [[fallthrough]];
        case Role::Static: {
            const bool solid = c.role == Role::Static;
            if (solid)
                wakeAround(*c.object); // where it was and where it is now
            c.object->setWorldTransform(ownPose(c, comp));
            world.updateSingleAabb(c.object.get());
            if (solid)
                wakeAround(*c.object);
            else
                c.movedInStep = stepCount;
            break;
        }
        case Role::None:
            break;
        }
    }
}

// Before a query: only what joined, left or moved since the last step. Destroyed colliders
// are skipped where they are hit; shape and layer edits wait for the step.
void PhysicsWorld::Impl::prepareQuery() {
    if (structureDirty) {
        refresh(false);
    } else {
        if (Transform::changeStamp() != queryStamp) // something moved since the last look
            for (auto& cp : colliders) {
                ColliderRec& c = *cp;
                if (c.role == Role::None)
                    continue;
                if (c.transform->hierarchyVersion() != c.version)
                    updateCollider(c, *c.component.get(), false);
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

// Bodies follow game moves of their transforms (teleports) and kinematic moves; triggers on
// bodies follow their bodies.
void PhysicsWorld::Impl::syncPoses() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld)
            continue;
        const Transform& t = *b.transform;
        btTransform target;
        if (b.hasMove) {
            b.hasMove = false;
            b.writeBack = true;
            b.followed.reset();
            target = b.moveTarget;
        } else {
            const std::uint64_t version = t.hierarchyVersion();
            if (version == b.version)
                continue;
            b.version = version;
            target = poseOfTransform(t);
            // Set again to where it already is: a kinematic or sleeping body has not moved by itself
            // since, so there is nothing to move and nothing to wake.
            if (b.followed && *b.followed == target && (b.kinematic || !b.rigid->isActive()))
                continue;
            b.followed = target;
        }
        if (b.kinematic)
            b.rigid->setWorldTransform(target * b.principal); // Bullet derives its velocity from the move
        else
            b.rigid->setCenterOfMassTransform(target * b.principal);
        // Moved: what rested against it where it was wakes, and it wakes to meet what is here.
        wakeAround(*b.rigid);
        b.rigid->activate(true);
        world.updateSingleAabb(b.rigid.get());
    }
    // Triggers on bodies follow them: only bodies' own members need a look, and only while the body
    // is awake (a sleeping one has not moved since: it falls asleep before Bullet moves it in a step,
    // and whatever moves it wakes it) or one of its triggers moved on it.
    for (auto& bp : bodies) {
        if (!bp->inWorld || (!bp->rigid->isActive() && !bp->triggersMoved))
            continue;
        bp->triggersMoved = false;
        for (ColliderRec* m : bp->members) {
            ColliderRec& c = *m;
            if (c.role != Role::Trigger)
                continue;
            const btTransform pose = c.owner->rigid->getWorldTransform() * c.owner->fromPrincipal * c.local;
            if (!(pose == c.object->getWorldTransform())) {
                c.object->setWorldTransform(pose);
                world.updateSingleAabb(c.object.get());
                c.movedInStep = stepCount;
            }
        }
    }
}

BodyRec* PhysicsWorld::Impl::ready(const Rigidbody& rb) {
    if (structureDirty)
        refresh(false);
    if (slotOf(const_cast<Rigidbody&>(rb)) < 0)
        return nullptr;
    BodyRec& b = rec(rb);
    catchUp(b, rb);
    return &b;
}

// A body whose parts, mass or kind changed is rebuilt (true); other settings are applied in place.
bool PhysicsWorld::Impl::catchUp(BodyRec& b, const Rigidbody& rb) {
    if (rb.isKinematic != b.kinematic || !same(rb.mass, b.mass))
        b.dirty = true;
    if (b.dirty) {
        rebuildBody(b);
        return true;
    }
    if (settingsChanged(b, rb))
        applySettings(b, rb);
    return false;
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld || (b.kinematic && !b.writeBack))
            continue;
        b.writeBack = false;
        Transform& t = *b.transform;
        // Asleep, Bullet has not moved it: its pose is still the one written.
        if (!b.rigid->isActive() && t.hierarchyVersion() == b.version)
            continue;
        const btTransform pose = b.rigid->getWorldTransform() * b.fromPrincipal;
        if (pose == b.written && t.hierarchyVersion() == b.version)
            continue;
        b.written = pose;
        b.followed.reset();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        b.version = t.hierarchyVersion();
        // Our own write: the parts did not move relative to the body.
        for (ColliderRec* m : b.members)
            m->version = m->transform->hierarchyVersion();
    }
}

} // namespace platform
