#pragma once
// The weapons of one shooter: a list of launchers, the current one, firing it and switching to
// the next (the index runs 0, 1, 2, 3, 0, ...; only the current launcher is shown). The shots go
// toward the aim point when one is set for this frame, else along the current muzzle's forward.
// The shooter, whose shots pass through it and who is named as the killer, is this object.

#include <cstdint>
#include <vector>

#include "kit/WeaponLauncher.h"
#include "platform/Component.h"

namespace mb {

class WeaponController : public Component {
public:
    std::vector<Ref<WeaponLauncher>> WeaponLists;  // empty: the launchers under this object
    std::int32_t CurrentWeapon = 0;
    // Applied to every launcher's damage when it starts, and to the blasts of its projectiles.
    float DamageScale = 1.0f;
    float RangeScale = 1.0f;   // applied to every launcher's range when it starts
    float SpreadScale = 1.0f;  // applied to every launcher's spread when it starts

    // Fires the current launcher (its fire rate, ammunition and reload decide).
    void LaunchWeapon() { fire(); }
    // The same; true when a shot left.
    bool fire();
    void SwitchWeapon();
    // The point the next shot goes to; kept until the end of the frame.
    void aimAt(Vec3 point);
    WeaponLauncher* currentLauncher() const;

    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<WeaponController>& t);

private:
    void showCurrent();
    Vec3 aimPoint_;
    bool aiming_ = false;
};

}  // namespace mb
