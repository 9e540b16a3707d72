#pragma once
// Scales the player's weapons by the stats of the variant bought and chosen in the shop (the
// stored "Gun"): per variant a damage, a range and a stability value, each a percentage of the
// weapons' own values (100 leaves them as they are; a higher stability narrows the spread). It
// sets the weapon controller on its object when it wakes, before the weapons start.

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace mb {

class VariantArms : public Component {
public:
    std::vector<std::int32_t> Damage{100, 100, 100};
    std::vector<std::int32_t> Range{100, 100, 100};
    std::vector<std::int32_t> Stability{100, 100, 100};

    void awake() override;
    static void reflect(TypeBuilder<VariantArms>& t);
};

}  // namespace mb
