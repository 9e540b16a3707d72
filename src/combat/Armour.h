#pragma once
// Armour on something with health: shots, rockets and blasts barely scratch it. Only hits whose
// killer is one of the objects it yields to (or a part of one: the beast's bite under the beast,
// the car's own ram) deal their full damage; every other hit deals ShotFactor of it, at least 1
// point, so a long fire still tells on the health bar.
//
// The health component on the same object asks it first, on every hit.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Armour : public Component {
public:
    float ShotFactor = 0.05f;            // the share of other hits that gets through, 0..1
    std::vector<Ref<GameObject>> YieldsTo;  // hits from these (and their parts) go through in full

    // The damage a hit of `damage` from `killer` deals through the armour.
    std::int32_t absorb(std::int32_t damage, const GameObject* killer) const;

    static void reflect(TypeBuilder<Armour>& t);
};

}  // namespace mb
