/*
 * The blast happens once, in start: it gathers the distinct Damageables behind the overlapped
 * colliders, then damages them in a second pass, so that no death can disturb the physics query.
 */
#include "kit/Explosion.h"

#include <algorithm>
#include <vector>

#include "platform/Damageable.h"
#include "platform/World.h"

namespace mb {

void Explosion::start() {
    World& w = world();
    const Vec3 at = transform().position();
    if (Sound) w.audio().playClipAtPoint(Sound, at, 1.0f, w.time().unscaledTime());
    std::vector<Damageable*> hit;
    for (Collider* c : w.physics().overlapSphere(at, Radius, false)) {
        Damageable* d = c ? damageableOf(c->gameObject()) : nullptr;
        // Several colliders can lead to one Damageable; the search keeps it to one hit.
        if (d && std::find(hit.begin(), hit.end(), d) == hit.end()) hit.push_back(d);
    }
    // Handles, because a death may take other objects with it.
    std::vector<Ref<Damageable>> targets(hit.begin(), hit.end());
    for (const Ref<Damageable>& t : targets) {
        Damageable* d = t.get();
        // An earlier hit in this loop may have destroyed or switched off this one, which then is
        // not counted as a victim.
        if (!d || !d->gameObject().activeInHierarchy()) continue;
        d->ApplyDamage(Damage, Owner.get());
        ++victims_;
    }
}

void Explosion::reflect(TypeBuilder<Explosion>& t) {
    t.field("Damage", &Explosion::Damage)
        .field("Radius", &Explosion::Radius)
        .field("Owner", &Explosion::Owner)
        .field("Sound", &Explosion::Sound);
}

}  // namespace mb
