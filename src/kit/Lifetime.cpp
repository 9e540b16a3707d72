/*
 * Adds up scaled frame time and asks for destruction once, as a pending destroy is not repeated.
 */
#include "kit/Lifetime.h"

#include "platform/World.h"

namespace mb {

void Lifetime::update() {
    age_ += world().time().deltaTime();
    if (age_ >= LifeTime && !gameObject().destroyPending()) world().destroy(gameObject());
}

void Lifetime::reflect(TypeBuilder<Lifetime>& t) { t.field("LifeTime", &Lifetime::LifeTime); }

}  // namespace mb
