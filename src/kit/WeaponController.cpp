#include "kit/WeaponController.h"

#include "kit/Projectile.h"
#include "platform/World.h"

namespace mb {

void WeaponController::start() {
    if (WeaponLists.empty())
        for (WeaponLauncher* l : gameObject().getComponentsInChildren<WeaponLauncher>(true)) WeaponLists.push_back(l);
    for (const Ref<WeaponLauncher>& r : WeaponLists) {
        WeaponLauncher* l = r.get();
        if (!l) continue;
        l->Damage = static_cast<std::int32_t>(static_cast<float>(l->Damage) * DamageScale);
        // A projectile that sets off a blast does the blast's damage, not the launcher's: its
        // template carries the scale to every shot copied from it.
        if (GameObject* templ = l->Missile.get())
            if (Projectile* p = templ->getComponent<Projectile>()) p->BlastScale = DamageScale;
        l->Range *= RangeScale;
        l->Spread *= SpreadScale;
    }
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<std::int32_t>(WeaponLists.size())) CurrentWeapon = 0;
    showCurrent();
}

WeaponLauncher* WeaponController::currentLauncher() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<std::int32_t>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get();
}

bool WeaponController::fire() {
    WeaponLauncher* l = currentLauncher();
    if (!l) return false;
    const Vec3 direction = aiming_ ? aimPoint_ - l->muzzlePosition() : l->transform().forward();
    return l->Shoot(direction, &gameObject());
}

void WeaponController::SwitchWeapon() {
    if (WeaponLists.empty()) return;
    CurrentWeapon = (CurrentWeapon + 1) % static_cast<std::int32_t>(WeaponLists.size());
    showCurrent();
}

void WeaponController::aimAt(Vec3 point) {
    aimPoint_ = point;
    aiming_ = true;
}

void WeaponController::lateUpdate() { aiming_ = false; }

// Each launcher's object shows only while it is the current one (when the launchers have objects
// of their own; launchers on this object stay as they are).
void WeaponController::showCurrent() {
    for (std::size_t i = 0; i < WeaponLists.size(); ++i) {
        WeaponLauncher* l = WeaponLists[i].get();
        if (!l || &l->gameObject() == &gameObject()) continue;
        l->gameObject().setActive(static_cast<std::int32_t>(i) == CurrentWeapon);
    }
}

void WeaponController::reflect(TypeBuilder<WeaponController>& t) {
    t.field("WeaponLists", &WeaponController::WeaponLists)
        .field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .field("DamageScale", &WeaponController::DamageScale)
        .field("RangeScale", &WeaponController::RangeScale)
        .field("SpreadScale", &WeaponController::SpreadScale)
        .op("LaunchWeapon", &WeaponController::LaunchWeapon)
        .op("SwitchWeapon", &WeaponController::SwitchWeapon);
}

}  // namespace mb
