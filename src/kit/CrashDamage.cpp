#include "kit/CrashDamage.h"

#include <cmath>

#include "platform/Damageable.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"

namespace mb {

void CrashDamage::onCollisionEnter(const Collision& collision) {
    // The speed into what was hit: skimming along the ground or a wall is not a crash.
    const float impact = collision.normal.length() > 0.5f ? std::fabs(dot(collision.relativeVelocity, collision.normal))
                                                          : collision.relativeVelocity.length();
    if (impact < MinImpactSpeed) return;
    if (Damageable* own = damageableOf(gameObject())) own->ApplyDamage(Damage + kCrashDamage, collision.gameObject);
}

void CrashDamage::reflect(TypeBuilder<CrashDamage>& t) {
    t.field("Damage", &CrashDamage::Damage).field("MinImpactSpeed", &CrashDamage::MinImpactSpeed);
}

}  // namespace mb
