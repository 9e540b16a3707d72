#pragma once
// The crash hook: when the object it sits on hits something solid at least as fast as its
// threshold (the speed into the surface hit, so that skimming along the ground or a wall is no
// crash), the object takes its own damage value plus 10000, with what it hit as the killer.

#include <cstdint>

#include "platform/Component.h"

namespace mb {

class CrashDamage : public Component {
public:
    static constexpr std::int32_t kCrashDamage = 10000;

    std::int32_t Damage = 0;
    float MinImpactSpeed = 12.0f;  // metres per second into the surface; below it is a bump

    void onCollisionEnter(const Collision& collision) override;
    static void reflect(TypeBuilder<CrashDamage>& t);
};

}  // namespace mb
