/*
 * Fires a weapon's shots and keeps its magazine. Shoot tests ready(), bends the aim by the spread,
 * takes the start point from shotOrigin and hands over to fireProjectile or fireRay; after that it
 * sets the wait for the next shot and spends a round. update() runs down cooldown_ and
 * reloadLeft_, the two times ready() tests, so a launcher that isn't updated stays blocked after
 * its first shot while FireRate is above zero.
 */
#include "kit/WeaponLauncher.h"

#include <algorithm>

#include "kit/Projectile.h"
#include "kit/ShotRay.h"
#include "platform/Audio.h"
#include "platform/Damageable.h"
#include "platform/World.h"

namespace mb {

namespace {
// What a reload may miss of its time through the rounding of many small steps.
constexpr float kReloadEpsilon = 1e-4f;
}  // namespace

Vec3 WeaponLauncher::muzzlePosition() const {
    if (GameObject* m = Muzzle.get()) return m->transform().position();
    return transform().position();
}

bool WeaponLauncher::ready() const {
    return cooldown_ <= 0.0f && reloadLeft_ <= 0.0f && (InfinityAmmo || Ammo > 0);
}

float WeaponLauncher::ReloadingProcess() const {
    // The clamp matters when ReloadTime is lowered in mid-reload: 1.5 s left of a new 1 s reads 1,
    // not 1.5.
    if (reloadLeft_ <= 0.0f || ReloadTime <= 0.0f) return 0.0f;
    return std::clamp(reloadLeft_ / ReloadTime, 0.0f, 1.0f);
}

void WeaponLauncher::startReload() {
    // A running reload is left alone, so repeated attempts to fire an empty weapon don't push its
    // end further away.
    if (InfinityAmmo || reloadLeft_ > 0.0f) return;
    if (AmmoMax <= 0) {
        if (!warned_) world().log().warning("WeaponLauncher on " + gameObject().name() + ": no ammunition to load");
        warned_ = true;
        return;
    }
    // With no reload time the magazine is full at once, so a Shoot that found it empty still fires
    // in the same call.
    if (ReloadTime <= 0.0f) {
        Ammo = AmmoMax;
        return;
    }
    reloadLeft_ = ReloadTime;
}

void WeaponLauncher::update() {
    const float dt = world().time().deltaTime();
    // May end below zero; the excess isn't credited to the next wait. At FireRate 0.15 and frames
    // of 0.1 s a shot can leave every 0.2 s.
    if (cooldown_ > 0.0f) cooldown_ -= dt;
    if (reloadLeft_ > 0.0f) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= kReloadEpsilon) {
            reloadLeft_ = 0.0f;
            Ammo = AmmoMax;
        }
    }
}

Vec3 WeaponLauncher::shotOrigin(GameObject* owner) const {
    const Vec3 muzzle = muzzlePosition();
    const GameObject* body = shooterBody(owner);
    if (!body) return muzzle;
    Vec3 base = body->transform().position();
    // The check runs level at the muzzle's height. Body at (0, 0, 0), muzzle at (0, 1.5, 1): it
    // starts at (0, 1.5, 0) with a reach of 1, and a wall at 0.6 makes the shot leave at 0.55.
    base.y = muzzle.y;
    const Vec3 out = muzzle - base;
    const float reach = out.length();
    // A muzzle straight above the body's position gives no direction to check, and 1 / reach would
    // blow up.
    if (reach < 1e-3f) return muzzle;
    const Vec3 along = out * (1.0f / reach);
    // Something solid between the shooter and its muzzle (pressed against a wall): the shot leaves
    // just before it, so that it meets the wall instead of starting beyond it.
    if (auto hit = firstHit(world().physics(), base, along, reach, body)) return base + along * std::max(hit->distance - 0.05f, 0.0f);
    return muzzle;
}

bool WeaponLauncher::Shoot(Vec3 direction, GameObject* owner) {
    if (!InfinityAmmo && Ammo <= 0) startReload();
    if (!ready()) return false;
    World& w = world();
    // A zero vector has no direction to normalize, so the weapon's own forward stands in.
    Vec3 dir = direction.lengthSquared() > 0.0f ? direction.normalized() : transform().forward();
    if (Spread > 0.0f) {
        // The two angles are drawn separately, so shots fill a square, not a circle: at Spread 2 a
        // corner shot is about 2.8 degrees off.
        const Quat off = Quat::euler(w.random().range(-Spread, Spread), w.random().range(-Spread, Spread), 0.0f);
        dir = (Quat::lookRotation(dir) * off) * Vec3::forward();
    }
    const Vec3 from = shotOrigin(owner);
    if (Missile.isSet()) fireProjectile(from, dir, owner);
    else fireRay(from, dir, owner);

    cooldown_ = FireRate;
    ++shots_;
    if (!InfinityAmmo) {
        --Ammo;
        if (Ammo <= 0) startReload();
    }
    if (GameObject* flash = MuzzleFlash.get())
        w.instantiate(*flash, from, Quat::lookRotation(dir)).setActive(true);
    if (SoundGun) w.audio().playClipAtPoint(SoundGun, from, 1.0f, w.time().unscaledTime());
    return true;
}

void WeaponLauncher::fireRay(Vec3 from, Vec3 dir, GameObject* owner) {
    World& w = world();
    float length = Range;
    if (auto hit = firstHit(w.physics(), from, dir, Range, shooterBody(owner))) {
        length = hit->distance;
        if (Damageable* d = damageableOf(hit->collider->gameObject())) d->ApplyDamage(Damage, owner);
    }
    if (GameObject* tracer = Tracer.get()) {
        // The copy is centred halfway and its z scale multiplied by the length, which fits a
        // template one unit long in z: a hit at 40 puts it 20 out, 40 times as long.
        GameObject& t = w.instantiate(*tracer, from + dir * (length * 0.5f), Quat::lookRotation(dir));
        Vec3 s = t.transform().localScale();
        t.transform().setLocalScale({s.x, s.y, s.z * length});
        t.setActive(true);
    }
}

void WeaponLauncher::fireProjectile(Vec3 from, Vec3 dir, GameObject* owner) {
    GameObject* templ = Missile.get();
    if (!templ) {
        if (!warned_) world().log().warning("WeaponLauncher on " + gameObject().name() + ": its projectile is missing");
        warned_ = true;
        return;
    }
    GameObject& shot = world().instantiate(*templ, from, Quat::lookRotation(dir));
    // Damage and launch come before setActive, so a copy of an inactive template has both when it
    // starts to run. A template without a Projectile is still shown, but gets neither.
    if (Projectile* p = shot.getComponent<Projectile>()) {
        p->Damage = Damage;
        p->launch(owner, dir * Speed);
    }
    shot.setActive(true);
}

void WeaponLauncher::reflect(TypeBuilder<WeaponLauncher>& t) {
    t.field("Missile", &WeaponLauncher::Missile)
        .field("Muzzle", &WeaponLauncher::Muzzle)
        .field("MuzzleFlash", &WeaponLauncher::MuzzleFlash)
        .field("Tracer", &WeaponLauncher::Tracer)
        .field("SoundGun", &WeaponLauncher::SoundGun)
        .field("Damage", &WeaponLauncher::Damage)
        .field("Range", &WeaponLauncher::Range)
        .field("FireRate", &WeaponLauncher::FireRate)
        .field("Spread", &WeaponLauncher::Spread)
        .field("Speed", &WeaponLauncher::Speed)
        .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .field("AmmoMax", &WeaponLauncher::AmmoMax)
        .field("Ammo", &WeaponLauncher::Ammo)
        .field("ReloadTime", &WeaponLauncher::ReloadTime);
}

}  // namespace mb
