/*
 * Bends the velocity toward the target without changing its speed. steer asks seek for a target
 * only when it has none or the old one is gone or inactive, so a lock holds even if the target
 * leaves the cone.
 */
#include "kit/HomingMissile.h"

#include <algorithm>
#include <cmath>

#include "kit/ShotRay.h"
#include "platform/Damageable.h"
#include "platform/World.h"

namespace mb {

GameObject* HomingMissile::seek() {
    const Vec3 at = transform().position();
    const Vec3 nose = velocity_.normalized();
    const GameObject* own = shooterBody(Owner.get());
    const float minCos = std::cos(SeekAngle * kDegToRad);
    GameObject* best = nullptr;
    // Starting at the edge of the cone (40 degrees is about 0.766) rejects what lies outside it; a
    // larger cosine is closer to the nose, so the angle decides, not the distance.
    float bestCos = minCos;
    for (Collider* c : world().physics().overlapSphere(at, SeekRange, false)) {
        Damageable* d = c ? damageableOf(c->gameObject()) : nullptr;
        if (!d) continue;
        GameObject& o = d->gameObject();
        if (own && o.transform().isChildOf(own->transform())) continue;
        const Vec3 to = (o.transform().position() - at).normalized();
        const float cosine = dot(nose, to);
        if (cosine > bestCos) {
            bestCos = cosine;
            best = &o;
        }
    }
    return best;
}

void HomingMissile::steer(float dt) {
    if (!Target || !Target->activeInHierarchy()) Target = seek();
    GameObject* target = Target.get();
    if (!target) return;
    const float speed = velocity_.length();
    // Without speed there is no nose direction to divide out.
    if (speed <= 0.0f) return;
    const Vec3 nose = velocity_ / speed;
    const Vec3 want = (target->transform().position() - transform().position()).normalized();
    const float angle = std::acos(std::clamp(dot(nose, want), -1.0f, 1.0f)) * kRadToDeg;
    if (angle <= 0.0001f) return;
    // The share of the angle this step may close: 120 degrees per second over 0.02 seconds is 2.4
    // degrees, so 0.04 of a 60 degree gap.
    const float t = std::min(1.0f, TurnRate * dt / angle);
    velocity_ = lerp(nose, want, t).normalized() * speed;
}

void HomingMissile::reflect(TypeBuilder<HomingMissile>& t) {
    t.base<Projectile>()
        .field("Target", &HomingMissile::Target)
        .field("TurnRate", &HomingMissile::TurnRate)
        .field("SeekRange", &HomingMissile::SeekRange)
        .field("SeekAngle", &HomingMissile::SeekAngle);
}

}  // namespace mb
