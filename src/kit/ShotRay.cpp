#include "kit/ShotRay.h"

#include "platform/Damageable.h"

namespace mb {

GameObject* shooterBody(GameObject* shooter) {
    if (!shooter) return nullptr;
    if (Damageable* d = damageableOf(*shooter)) return &d->gameObject();
    return shooter;
}

std::optional<RaycastHit> firstHit(Physics& physics, Vec3 origin, Vec3 direction, float maxDistance,
                                   const GameObject* ignore) {
    if (maxDistance <= 0.0f || direction.lengthSquared() <= 0.0f) return std::nullopt;
    // Aiming asks every frame: the list is kept between calls (the game runs on one thread).
    static std::vector<RaycastHit> hits;
    physics.raycastAll(origin, direction, maxDistance, false, hits);
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        if (ignore && hit.collider->gameObject().transform().isChildOf(ignore->transform())) continue;
        return hit;
    }
    return std::nullopt;
}

}  // namespace mb
