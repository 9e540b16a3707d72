/*
 * Decides which collision objects may pair up and which a query may find, going by the ObjectTag
 * behind each object's user pointer. The broadphase asks PairFilter, which hands both tags to
 * pairAllowed; the ray callbacks ask their QueryFilter before an object is tested. Accepted hits
 * keep the object and a child index, which colliderAt turns into a collider record.
 */
#include "engine/physics/BulletFilters.h"

namespace mb::bullet {

bool pairAllowed(const ObjectTag& a, const ObjectTag& b) {
    if (a.owner && a.owner == b.owner) return false;
    // A Body tag must carry its own record as owner, since it is read here without a null test. A
    // body with no solid parts pairs with nothing, not even a trigger.
    if (a.kind == ObjectTag::Kind::Body && !a.owner->solid) return false;
    if (b.kind == ObjectTag::Kind::Body && !b.owner->solid) return false;
    // Has to precede the trigger test, which would otherwise let two static triggers pair.
    if (!a.owner && !b.owner) return false;
    if (a.kind == ObjectTag::Kind::Trigger || b.kind == ObjectTag::Kind::Trigger) return true;
    bool aDynamic = a.kind == ObjectTag::Kind::Body && !a.owner->kinematic;
    bool bDynamic = b.kind == ObjectTag::Kind::Body && !b.owner->kinematic;
    return aDynamic || bDynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectTag* a = tagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = tagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return pairAllowed(*a, *b);
}

bool QueryFilter::sees(const btCollisionObject* o) const {
    const ObjectTag* t = tagOf(o);
    if (!t) return false;
    if (ignore && t->owner == ignore) return false;
    switch (t->kind) {
        case ObjectTag::Kind::Body: return t->owner->solid;
        case ObjectTag::Kind::Static: return true;
        case ObjectTag::Kind::Trigger: return hitTriggers;
    }
    return false;
}

ColliderRecord* colliderAt(const btCollisionObject* o, int childIndex) {
    const ObjectTag* t = tagOf(o);
    if (!t) return nullptr;
    if (t->kind != ObjectTag::Kind::Body) return t->collider;
    const BodyRecord& b = *t->owner;
    // Without a compound the body's shape is its single part, so the child index is not needed.
    if (!b.compound) return b.parts.size() == 1 ? b.parts.front() : nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b.parts.size())) return nullptr;
    return b.parts[static_cast<std::size_t>(childIndex)];
}

namespace {

int childOf(const btCollisionWorld::LocalRayResult& r) {
    // Bullet reports the child of a compound shape as the "triangle index" of the hit.
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

btVector3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A zero normal has no direction, and normalizing it would divide by zero.
    return n.fuzzyZero() ? n : n.normalized();
}

}  // namespace

bool NearestRay::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Each accepted hit shortens the ray: after one at 0.6, a hit at 0.4 replaces it and one at 0.5 is
// then refused. On a tie the later hit wins.
btScalar NearestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    childIndex = childOf(r);
    normal = worldNormal(r, normalInWorldSpace);
    return r.m_hitFraction;
}

bool EveryRay::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar EveryRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    m_collisionObject = r.m_collisionObject;
    hits.push_back({r.m_collisionObject, childOf(r), r.m_hitFraction, worldNormal(r, normalInWorldSpace)});
    // Returning the unchanged fraction keeps the ray at full length, so farther hits are still
    // reported.
    return m_closestHitFraction;
}

}  // namespace mb::bullet
