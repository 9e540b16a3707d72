/*
 * Counts frames and drops a copy of the template when the population is short and the wait is
 * over.
 */
#include "combat/Spawner.h"

#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {

void Spawner::start() {
    if (Renderer* r = gameObject().getComponent<Renderer>()) r->setEnabled(false);
}

void Spawner::update() {
    World& w = world();
    GameObject* templ = Objectman.get();
    if (!templ) {
        if (!warned_) w.log().warning("Spawner on " + gameObject().name() + ": its template is missing");
        warned_ = true;
        return;
    }
    const auto n = static_cast<float>(w.findAllWithTag(templ->tag()).size());
    // Counts on even while the population is full, so a loss after a long full spell is replaced
    // at once.
    timeSpawn += 1.0f;
    // The limit is strict: with enemyCount 3, two tagged objects allow a copy and three do not.
    if (!(enemyCount > n)) return;
    const std::int32_t limit = timeSpawnMax <= 0 ? kDefaultFrames : timeSpawnMax;
    if (timeSpawn < static_cast<float>(limit)) return;
    const int dx = w.random().range(-radiun, radiun);
    const int dz = w.random().range(-radiun, radiun);
    const Vec3 at = transform().position() + Vec3{static_cast<float>(dx), kDropHeight, static_cast<float>(dz)};
    GameObject& copy = w.instantiate(*templ, at, Quat::identity());
    const auto s = static_cast<float>(w.random().range(5, 20));
    const float x0 = copy.transform().localScale().x;
    // Only the x scale is random; y and z take the template's x scale. A template of x scale 2 and
    // a draw of 12 give (12, 2, 2).
    copy.transform().setLocalScale({s, x0, x0});
    copy.setActive(true);  // the template waits inactive in the scene data
    timeSpawn = 0.0f;
}

void Spawner::reflect(TypeBuilder<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("timeSpawnMax", &Spawner::timeSpawnMax)
        .field("enemyCount", &Spawner::enemyCount)
        .field("radiun", &Spawner::radiun);
}

}  // namespace mb
