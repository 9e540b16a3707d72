#pragma once
// One weapon: a magazine of ammunition (or infinite ammunition), a fire rate, a reload, and what
// a shot is: a projectile template copied at the muzzle, or, without one, a hit-scan ray of the
// weapon's range. Each shot can copy a muzzle flash and a tracer and plays the weapon's sound.
//
// Reload: when the magazine is empty the reload starts; its progress falls from 1 at the start to
// 0 when the magazine is full again. A launcher with infinite ammunition never runs out.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mb {

class AudioClip;

class WeaponLauncher : public Component {
public:
    Ref<GameObject> Missile;      // projectile template (inactive); none: hit-scan
    Ref<GameObject> Muzzle;       // where shots leave; none: this object
    Ref<GameObject> MuzzleFlash;  // optional template copied at the muzzle per shot
    Ref<GameObject> Tracer;       // optional template stretched along a hit-scan shot
    std::shared_ptr<AudioClip> SoundGun;
    std::int32_t Damage = 20;     // of a hit-scan shot, or given to the projectile
    float Range = 150.0f;         // of a hit-scan shot
    float FireRate = 0.15f;       // seconds between shots
    float Spread = 0.0f;          // degrees off the aim, at random
    float Speed = 120.0f;         // projectile launch speed
    bool InfinityAmmo = false;
    std::int32_t AmmoMax = 30;    // one magazine
    std::int32_t Ammo = 30;
    float ReloadTime = 2.0f;      // seconds

    // Fires toward `direction` (world) when the weapon is ready; true when a shot left.
    bool Shoot(Vec3 direction, GameObject* owner);
    // Ready to fire now (loaded, not reloading, the fire rate's wait over).
    bool ready() const;
    bool reloading() const { return reloadLeft_ > 0.0f; }
    // The remaining fraction of the reload: 1 when it starts, 0 when it ends or none runs.
    float ReloadingProcess() const;
    int shotsFired() const { return shots_; }
    Vec3 muzzlePosition() const;
    // Where a shot of `owner` starts: the muzzle, or, when something solid stands between the
    // shooter's body and its muzzle, just short of that.
    Vec3 shotOrigin(GameObject* owner) const;

    void update() override;
    static void reflect(TypeBuilder<WeaponLauncher>& t);

private:
    void startReload();
    void fireRay(Vec3 from, Vec3 direction, GameObject* owner);
    void fireProjectile(Vec3 from, Vec3 direction, GameObject* owner);

    float cooldown_ = 0.0f;
    float reloadLeft_ = 0.0f;
    int shots_ = 0;
    bool warned_ = false;
};

}  // namespace mb
