/*
 * Moves a shot one physics step at a time and ends it by impact or by age. launch() or, failing
 * that, start() sets the velocity; fixedUpdate() steers, adds gravity, sweeps the step and hands a
 * hit to impact(), while update() counts the lifetime. Both endings destroy the object, and hit_
 * keeps a later step from striking again.
 */
#include "kit/Projectile.h"

#include "kit/Explosion.h"
#include "kit/ShotRay.h"
#include "platform/Damageable.h"
#include "platform/World.h"

namespace mb {

namespace {
constexpr float kBackOff = 0.1f;  // metres
}  // namespace

void Projectile::launch(GameObject* owner, Vec3 velocity) {
    Owner = owner;
    velocity_ = velocity;
    launched_ = true;
    if (velocity.lengthSquared() > 0.0f) transform().setRotation(Quat::lookRotation(velocity));
}

void Projectile::start() {
    if (!launched_) velocity_ = transform().forward() * Speed;
}

void Projectile::fixedUpdate() {
    if (hit_) return;
    World& w = world();
    const float dt = Time::kFixedStep;
    steer(dt);
    velocity_ += w.physics().gravity * (Gravity * dt);
    const Vec3 from = transform().position();
    const Vec3 way = velocity_ * dt;
    const float length = way.length();
    if (length <= 0.0f) return;
    // The sweep starts a little behind the shot: a ray that starts within a collider's margin
    // would miss it.
    const Vec3 back = way * (kBackOff / length);
    // The ray is longer by the back-off, so it still ends where the step does: a 2.4 m step is
    // swept by a 2.5 m ray from 0.1 m behind.
    if (auto hit = firstHit(w.physics(), from - back, way, length + kBackOff, shooterBody(Owner.get()))) {
        transform().setPosition(hit->point);
        impact(hit->point, hit->collider->gameObject());
        return;
    }
    transform().setPosition(from + way);
    transform().setRotation(Quat::lookRotation(velocity_));
}

void Projectile::update() {
    age_ += world().time().deltaTime();
    if (age_ >= LifeTime && !gameObject().destroyPending()) world().destroy(gameObject());
}

void Projectile::impact(Vec3 point, GameObject& other) {
    hit_ = true;
    World& w = world();
    if (GameObject* templ = Explosion.get()) {
        GameObject& blast = w.instantiate(*templ, point, Quat::identity());
        if (mb::Explosion* e = blast.getComponent<mb::Explosion>()) {
            e->Owner = Owner;
            // The cast cuts fractions off: a blast of 25 at a scale of 1.5 deals 37.
            e->Damage = static_cast<std::int32_t>(static_cast<float>(e->Damage) * BlastScale);
        }
        // Switched on only after its owner and damage are set, so a copy of an inactive template
        // becomes active with both in place.
        blast.setActive(true);
    } else if (Damageable* d = damageableOf(other)) {
        d->ApplyDamage(Damage, Owner.get());
    }
    w.destroy(gameObject());
}

void Projectile::reflect(TypeBuilder<Projectile>& t) {
    t.field("Damage", &Projectile::Damage)
        .field("Speed", &Projectile::Speed)
        .field("LifeTime", &Projectile::LifeTime)
        .field("Gravity", &Projectile::Gravity)
        .field("Explosion", &Projectile::Explosion)
        .field("BlastScale", &Projectile::BlastScale)
        .field("Owner", &Projectile::Owner);
}

}  // namespace mb
