// Ray casts: the nearest collider along a ray, or every one, filtered by layer and trigger.

#include "platform/camera/Ray.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace platform {

using namespace bridge;

struct PhysicsWorld::Impl::RayHitRec {
    btScalar fraction;     // of the ray's length
    btVector3 normal;      // world space, not yet unit
    ColliderRec* collider; // what was hit
};

// Gathers hits while Bullet walks the ray. needsCollision() rejects whole objects early, and
// addSingleResult() then judges each hit and returns the fraction beyond which Bullet may stop
// looking.
struct PhysicsWorld::Impl::RayCollector : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = ~0u;    // layer bits
    bool triggers = false;       // triggers count as hits
    bool closestOnly = false;    // prune farther hits as soon as a nearer one is found
    std::vector<RayHitRec> hits; // in Bullet's order

    // Layer n is bit n: a mask of 8 accepts layer 3 alone.
    bool inMask(int layer) const { return (mask >> layer) & 1u; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || (e->kind == Entry::Kind::Trigger && !triggers))
            return false;
        // A body can hold parts on different layers, so its own layer must not reject it here. One
        // without solid parts has nothing to hit.
        if (e->kind == Entry::Kind::Body)
            return e->body->solidParts > 0; // parts are judged by their own layers
        return inMask(e->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Entry* e = entryOf(r.m_collisionObject);
        ColliderRec* c = nullptr;
        // A body made of one collider has no compound, so there may be no child index; -1 is
        // passed then.
        if (e->kind == Entry::Kind::Body) {
            // Bullet names the compound child hit in the triangle index.
            c = sideOf(*e, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1).collider;
            // Returning the fraction unchanged ignores the hit without shortening the ray, so a
            // masked part does not hide what lies behind it.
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
        // Otherwise the fraction stays at its starting value of 1, and hits along the full length
        // keep coming in.
        if (closestOnly)
            m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Shared by raycast() and raycastAll(): checks the input, collects raw hits, sorts them by
// distance and turns them into at most one RaycastHit per collider. Bad input gives an empty
// result.
std::vector<RaycastHit> PhysicsWorld::Impl::cast(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers, bool closestOnly) {
    const float length = glm::length(ray.direction);
    // The negated comparison also catches NaN. The dot product checks the three origin components
    // at once, as one NaN or infinity makes it non-finite.
    if (!std::isfinite(length) || !(length > 1e-6f) || !std::isfinite(glm::dot(ray.origin, ray.origin))) {
        spdlog::error("PHYSICS: a ray cast needs a finite origin and a direction (got ({}, {}, {}) -> "
                      "({}, {}, {}))",
                      ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y,
                      ray.direction.z);
        return {};
    }
    // Written this way round so that NaN is refused together with zero and negative distances.
    if (!(maxDistance > 0.0f))
        return {};
    // An infinite maxDistance is cut to kMaxRayDistance here, since the end point is computed from
    // it.
    const float distance = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 direction = ray.direction / length;
    // Has to come before the ray test, so that shape edits made since the last step are seen.
    prepareQuery();
    RayCollector collector;
    collector.mask = static_cast<std::uint32_t>(layerMask);
    collector.triggers = hitTriggers;
    collector.closestOnly = closestOnly;
    world.rayTest(toBt(ray.origin), toBt(ray.origin + direction * distance), collector);
    auto& hits = collector.hits;
    // Bullet reports objects in no promised order. Even with closestOnly, farther hits found
    // before the nearest one are still in the list.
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
        // The fraction is of the capped distance: 0.2 of 50 is 10. The direction is unit length,
        // so the caller's vector length has no effect.
        hit.distance = h.fraction * distance;
        hit.point = ray.origin + direction * hit.distance;
        // Normalising a zero normal would give NaN, so the hit faces back along the ray instead.
        hit.normal = h.normal.fuzzyZero() ? -direction : glm::normalize(toGlm(h.normal));
        hit.collider = comp;
        // Solid parts and triggers on a body both have an owner, so the hit names the body's
        // object, which may be a parent of the collider's. Without an owner it names the
        // collider's own object.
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

// On a miss, hit keeps what the caller had in it.
bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           bool hitTriggers) {
    std::vector<RaycastHit> hits = impl_->cast(ray, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty())
        return false;
    hit = std::move(hits.front());
    return true;
}

// Results run from nearest to farthest.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    return impl_->cast(ray, maxDistance, layerMask, hitTriggers, false);
}

} // namespace platform
