/*
 * Deals damage on contact, gated by relative speed, so a standing vehicle that is struck hard
 * enough also hurts what hit it.
 */
#include "kit/RamDamage.h"

#include "platform/Damageable.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"

namespace mb {

void RamDamage::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.relativeVelocity.length() < MinImpactSpeed) return;
    Damageable* victim = damageableOf(*collision.gameObject);
    // Anything with health attached below this vehicle is spared.
    if (!victim || victim->gameObject().transform().isChildOf(gameObject().transform())) return;
    victim->ApplyDamage(Damage, &gameObject());
}

void RamDamage::reflect(TypeBuilder<RamDamage>& t) {
    t.field("Damage", &RamDamage::Damage).field("MinImpactSpeed", &RamDamage::MinImpactSpeed);
}

}  // namespace mb
