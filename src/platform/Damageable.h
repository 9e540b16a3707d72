#pragma once
// What can be hurt: the one entry through which weapons, explosions and crashes deliver damage.
// The game's health component implements it; the flight-and-weapons kit only sees this, so the
// kit never depends on the game.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Damageable : public Component {
public:
    // `killer` is the object that caused the damage (the shooter, what a crashing object hit);
    // it may be null.
    virtual void ApplyDamage(std::int32_t damage, GameObject* killer) = 0;
};

// The damageable part a hit on `hit` reaches: on the object itself or on its nearest parent.
inline Damageable* damageableOf(GameObject& hit) { return hit.getComponentInParent<Damageable>(); }

}  // namespace mb
