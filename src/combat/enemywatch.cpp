/*
 * Picks a target by list order each frame, faces it and leaves the shot to a delayed call that
 * does not look at the target again.
 */
#include "combat/enemywatch.h"

#include "kit/WeaponController.h"
#include "platform/World.h"

namespace mb {

void enemywatch::update() {
    const Vec3 own = transform().position();
    GameObject* chosen = nullptr;
    for (std::size_t i = 0; i < kWatched && i < target.size(); ++i) {
        GameObject* candidate = target[i].get();
        if (!candidate) continue;
        // The first match wins, not the nearest: entry 0 at distance 59 is taken before entry 1 at
        // 5.
        if (distance(own, candidate->transform().position()) < kRange && candidate->activeInHierarchy()) {
            chosen = candidate;
            break;
        }
    }
    if (!chosen) return;
    const Vec3 at = chosen->transform().position();
    // Aiming at the sentry's own height keeps it from tilting toward a higher or lower target.
    transform().lookAt({at.x, own.y, at.z}, Vec3::up());
    invoke("Weapon", kFireDelay);
}

void enemywatch::Weapon() {
    if (WeaponController* weapons = gameObject().getComponent<WeaponController>()) weapons->LaunchWeapon();
    else world().log().warning("enemywatch on " + gameObject().name() + ": no weapon controller");
}

void enemywatch::reflect(TypeBuilder<enemywatch>& t) {
    t.field("target", &enemywatch::target).op("Weapon", &enemywatch::Weapon);
}

}  // namespace mb
