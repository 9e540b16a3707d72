// Ray casts, sphere overlaps and sphere sweeps on the Bullet world, answered in the game's terms.
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletMath.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace mb::bullet {
namespace {

// How far along `d` (unit) from `origin` a ray may find anything inside `lo`..`hi`: 0 when it
// misses the box or the box lies beyond `maxDistance`.
float rayLengthInside(Vec3 origin, Vec3 d, float maxDistance, const btVector3& lo, const btVector3& hi) {
    // The span from enter to leave is the stretch of ray inside every slab tested so far. From x =
    // -10 along +x with a box of 0 to 5 in x, the widened slab gives 9.5 and 15.5, so the ray
    // needs a length of 15.5 at most.
    float enter = 0.0f, leave = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, dir[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        float a = lo[i] - 0.5f, b = hi[i] + 0.5f;
        // A ray parallel to this slab never crosses its planes, and dividing by a direction near
        // zero would give useless distances. It either misses outright or leaves the span as it
        // is.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (o[i] < a || o[i] > b) return 0.0f;
            continue;
        }
        float t0 = (a - o[i]) / dir[i], t1 = (b - o[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 0.0f;
    }
    return leave;
}

}  // namespace

// ---- queries ------------------------------------------------------------------------------

void BulletWorld::prepareQuery() {
    // Pending changes are taken in first, so that the query and the broadphase bounds read by
    // queryLength reflect them.
    if (changed_) sync();
    refreshBounds();
}

float BulletWorld::queryLength(Vec3 origin, Vec3 direction, float maxDistance) const {
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0.0f)) return 0.0f;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // Cutting the ray at the world's bounds also turns an infinite maxDistance into a finite
    // length, which the end point and the hit distances need.
    return rayLengthInside(origin, direction, maxDistance, lo, hi);
}

std::optional<RaycastHit> BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    prepareQuery();
    Vec3 d = direction.normalized();
    // A direction without length gives 0 here, and so no hit.
    float length = d.lengthSquared() > 0.0f ? queryLength(origin, d, maxDistance) : 0.0f;
    if (length <= 0.0f) return std::nullopt;
    QueryFilter filter;
    filter.hitTriggers = hitTriggers;
    NearestRay ray(filter);
    dynamics_->rayTest(toBt(origin), toBt(origin + d * length), ray);
    if (!ray.hasHit()) return std::nullopt;
    ColliderRecord* c = colliderAt(ray.m_collisionObject, ray.childIndex);
    Collider* collider = c ? c->ref.get() : nullptr;
    if (!collider) return std::nullopt;
    // The fraction is relative to the shortened ray, not to maxDistance: 0.25 of a length of 40 is
    // a distance of 10.
    float distance = ray.m_closestHitFraction * length;
    return RaycastHit{collider, origin + d * distance, fromBt(ray.normal), distance};
}

std::vector<RaycastHit> BulletWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> out;
    raycastAllInto(origin, direction, maxDistance, hitTriggers, out);
    return out;
}

void BulletWorld::raycastAllInto(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                 std::vector<RaycastHit>& out) {
    prepareQuery();
    // Cleared before the early return, so a ray that cannot hit leaves no results from an earlier
    // call.
    out.clear();
    Vec3 d = direction.normalized();
    float length = d.lengthSquared() > 0.0f ? queryLength(origin, d, maxDistance) : 0.0f;
    if (length <= 0.0f) return;
    QueryFilter filter;
    filter.hitTriggers = hitTriggers;
    EveryRay ray(filter);
    rayHits_.clear();
    // Lends the kept buffer to the callback and takes it back after the test, so its capacity is
    // reused from one query to the next.
    ray.hits.swap(rayHits_);
    dynamics_->rayTest(toBt(origin), toBt(origin + d * length), ray);
    ray.hits.swap(rayHits_);
    std::vector<RayFound>& found = rayFound_;
    found.clear();
    for (const EveryRay::Hit& h : rayHits_) {
        ColliderRecord* c = colliderAt(h.object, h.childIndex);
        Collider* collider = c ? c->ref.get() : nullptr;
        if (!collider) continue;
        float distance = h.fraction * length;
        found.push_back({RaycastHit{collider, origin + d * distance, fromBt(h.normal), distance}, c->order});
    }
    // Bullet reports hits in no useful order. Equal distances fall back to registration order,
    // which keeps the result the same from run to run.
    std::sort(found.begin(), found.end(), [](const RayFound& x, const RayFound& y) {
        return x.hit.distance != y.hit.distance ? x.hit.distance < y.hit.distance : x.order < y.order;
    });
    for (const RayFound& f : found) out.push_back(f.hit);
}

std::vector<Collider*> BulletWorld::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    prepareQuery();
    std::vector<ColliderRecord*> found;
    overlapInto(center, radius, hitTriggers, found);
    std::vector<Collider*> out;
    for (ColliderRecord* c : found)
        if (Collider* collider = c->ref.get()) out.push_back(collider);
    return out;
}

// Fills found with each overlapped collider once, in registration order. It does not prepare the
// query itself: callers run prepareQuery first.
void BulletWorld::overlapInto(Vec3 center, float radius, bool hitTriggers, std::vector<ColliderRecord*>& found) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; it exists only for this contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));

    struct Collect : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderRecord*>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // Bullet also reports points that are close but still apart, with a positive distance;
            // only touching or penetrating ones count as overlap.
            if (cp.getDistance() > 0.0f) return 0.0f;
            // The probe can come in on either side of the pair, and the child index must be taken
            // from the other side.
            bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            if (ColliderRecord* c = colliderAt(other, probeIsA ? indexB : indexA)) found->push_back(c);
            return 0.0f;
        }
    } collect;
    found.clear();
    collect.filter.hitTriggers = hitTriggers;
    collect.probe = &probe;
    collect.found = &found;
    dynamics_->contactTest(&probe, collect);
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->order < y->order; });
    // One collider can give several contact points. The sort puts its repeats next to each other,
    // as unique requires.
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void BulletWorld::sphereCastAllInto(Vec3 origin, float radius, Vec3 direction, float maxDistance, bool hitTriggers,
                                    std::vector<RaycastHit>& out) {
    prepareQuery();
    out.clear();
    Vec3 d = direction.normalized();
    radius = std::max(radius, 1e-3f);
    // The negated comparisons also catch NaN, so Bullet gets no sweep without a usable origin,
    // direction or distance.
    if (!(maxDistance > 0.0f) || !(d.lengthSquared() > 0.0f) || !isFinite(origin)) return;
    // Every hit along the sweep: the callback keeps them all and never shortens the sweep.
    struct Collect : btCollisionWorld::ConvexResultCallback {
        QueryFilter filter;
        std::vector<SweepFound>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // With no shape info the child is -1, which colliderAt accepts for a single-shape
            // object and refuses for a compound.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (ColliderRecord* c = colliderAt(r.m_hitCollisionObject, child)) {
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                found->push_back({c, r.m_hitFraction, r.m_hitPointLocal, n.fuzzyZero() ? n : n.normalized()});
            }
            return m_closestHitFraction;
        }
    } collect;
    sweepFound_.clear();
    collect.filter.hitTriggers = hitTriggers;
    collect.found = &sweepFound_;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + d * maxDistance));
    dynamics_->convexSweepTest(&sphere, from, to, collect);
    // What the sphere overlaps where it starts, the sweep may not report: those count at 0.
    overlapInto(origin, radius, hitTriggers, overlapFound_);
    // There is no contact point to report for an overlap at the start, so the hit takes the
    // sphere's centre as its point and faces back along the sweep. Added before the sweep's hits,
    // these keep out ordered by distance.
    for (ColliderRecord* c : overlapFound_)
        if (Collider* collider = c->ref.get()) out.push_back(RaycastHit{collider, origin, -d, 0.0f});
    std::sort(sweepFound_.begin(), sweepFound_.end(), [](const SweepFound& a, const SweepFound& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->order < b.collider->order;
    });
    for (const SweepFound& f : sweepFound_) {
        Collider* c = f.collider->ref.get();
        // A collider already reported at distance 0 is left out here, or it would appear a second
        // time if the sweep found it too.
        if (!c || std::find(overlapFound_.begin(), overlapFound_.end(), f.collider) != overlapFound_.end()) continue;
        // Unlike the rays, the sweep runs the full maxDistance, so that is what the fraction
        // scales: 0.5 of 20 is 10.
        out.push_back(RaycastHit{c, fromBt(f.point), fromBt(f.normal), f.fraction * maxDistance});
    }
}

}  // namespace mb::bullet
