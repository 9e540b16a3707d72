#pragma once
// A vehicle that hurts what it rams: when its object hits something with health at least as fast
// as its threshold, that object takes Damage, with this vehicle as the killer.

#include <cstdint>

#include "platform/Component.h"

namespace mb {

class RamDamage : public Component {
public:
    std::int32_t Damage = 150;
    float MinImpactSpeed = 6.0f;  // metres per second of relative speed

    void onCollisionEnter(const Collision& collision) override;
    static void reflect(TypeBuilder<RamDamage>& t);
};

}  // namespace mb
