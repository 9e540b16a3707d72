#include "kit/CrashDamage.h"

#include "platform/Damageable.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"

namespace mb {

void CrashDamage::onCollisionEnter(const Collision& collision) {
    if (collision.relativeVelocity.length() < MinImpactSpeed) return;
    if (Damageable* own = damageableOf(gameObject())) own->ApplyDamage(Damage + kCrashDamage, collision.gameObject);
}

void CrashDamage::reflect(TypeBuilder<CrashDamage>& t) {
    t.field("Damage", &CrashDamage::Damage).field("MinImpactSpeed", &CrashDamage::MinImpactSpeed);
}

}  // namespace mb
