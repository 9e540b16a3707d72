/*
 * Turns the stored variant number into three multipliers on the WeaponController beside it, once,
 * on waking. Each list is looked up on its own, so a missing or non-positive entry in one of them
 * leaves the other two multipliers in force.
 */
#include "combat/VariantArms.h"

#include <string>

#include "kit/WeaponController.h"
#include "level/StoredKeys.h"
#include "platform/World.h"

namespace mb {

namespace {
// Entry `variant` as a factor of 100, or 1 when the list has no such positive entry.
float factor(const std::vector<std::int32_t>& list, std::int32_t variant, bool& bad) {
    if (variant < 0 || static_cast<std::size_t>(variant) >= list.size() || list[static_cast<std::size_t>(variant)] <= 0) {
        // Set here and not cleared, so one flag gathers the outcome of all three lookups.
        bad = true;
        return 1.0f;
    }
    return static_cast<float>(list[static_cast<std::size_t>(variant)]) / 100.0f;
}
}  // namespace

void VariantArms::awake() {
    WeaponController* weapons = gameObject().getComponent<WeaponController>();
    if (!weapons) {
        world().log().warning("VariantArms on " + gameObject().name() + ": no WeaponController to scale");
        return;
    }
    const std::int32_t variant = keys::Gun.read(world().prefs());
    bool bad = false;
    weapons->DamageScale = factor(Damage, variant, bad);
    weapons->RangeScale = factor(Range, variant, bad);
    // Stability works by division: 125 gives 1 / 1.25 = 0.8 of the spread. The factor is above
    // zero in both branches, so the quotient is defined.
    weapons->SpreadScale = 1.0f / factor(Stability, variant, bad);
    if (bad)
        world().log().warning("VariantArms on " + gameObject().name() + ": no positive stats for variant " +
                              std::to_string(variant) + "; those weapons keep their own values");
}

void VariantArms::reflect(TypeBuilder<VariantArms>& t) {
    t.field("Damage", &VariantArms::Damage).field("Range", &VariantArms::Range).field("Stability", &VariantArms::Stability);
}

}  // namespace mb
