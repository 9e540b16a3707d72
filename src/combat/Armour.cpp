/*
 * Lowers the damage of a hit unless its killer is, or sits under, an object in YieldsTo.
 */
#include "combat/Armour.h"

#include <algorithm>
#include <cmath>

#include "platform/Reflection.h"

namespace mb {

std::int32_t Armour::absorb(std::int32_t damage, const GameObject* killer) const {
    if (damage <= 0) return damage;
    if (killer)
        for (const Ref<GameObject>& y : YieldsTo)
            if (const GameObject* o = y.get();
                o && (o == killer || killer->transform().isChildOf(o->transform())))
                return damage;
    // With a factor of 0.05, 100 damage becomes 5, while 5 becomes 0.25, rounds to 0 and is raised
    // to 1.
    const float factor = std::clamp(ShotFactor, 0.0f, 1.0f);
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(static_cast<double>(damage) * factor)));
}

void Armour::reflect(TypeBuilder<Armour>& t) {
    t.field("ShotFactor", &Armour::ShotFactor).field("YieldsTo", &Armour::YieldsTo);
}

}  // namespace mb
