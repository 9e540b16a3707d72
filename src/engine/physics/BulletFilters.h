#pragma once
// Who meets whom in the Bullet world, and what rays, sphere overlaps and sweeps see.
//
// Pairs:
//   - parts and triggers of the same body never meet each other;
//   - two colliders without a body (static colliders, static triggers) never meet: a trigger on a
//     static object detects bodies only;
//   - a trigger meets every collider when at least one of the two belongs to a body (dynamic or
//     kinematic);
//   - two solid colliders meet when at least one belongs to a dynamic body; kinematic bodies pass
//     through static colliders and other kinematic bodies, as they follow their transforms.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletRecords.h"

namespace mb::bullet {

bool pairAllowed(const ObjectTag& a, const ObjectTag& b);

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// What a query sees: solid colliders (and triggers when asked), never the parts and triggers of
// `ignore`. A body without solid colliders is never seen.
struct QueryFilter {
    bool hitTriggers = false;
    const BodyRecord* ignore = nullptr;
    bool sees(const btCollisionObject* o) const;
};

// The collider behind a hit on a collision object: its child index picks the part of a body.
ColliderRecord* colliderAt(const btCollisionObject* o, int childIndex);

// The nearest hit of a ray.
struct NearestRay : btCollisionWorld::RayResultCallback {
    NearestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    QueryFilter filter;
    int childIndex = -1;
    btVector3 normal{0, 0, 0};
};

// Every hit of a ray, one per collider part it crosses.
struct EveryRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int childIndex;
        btScalar fraction;
        btVector3 normal;
    };
    EveryRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    QueryFilter filter;
    std::vector<Hit> hits;
};

}  // namespace mb::bullet
