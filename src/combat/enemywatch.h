#pragma once
// An armed sentry: every frame it takes the first of its three watched objects that is active
// and nearer than 60, turns toward it about the vertical axis only, and asks its weapon
// controller to fire one second later ("Weapon"; one call is queued per such frame).

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class enemywatch : public Component {
public:
    static constexpr float kRange = 60.0f;
    static constexpr float kFireDelay = 1.0f;
    static constexpr int kWatched = 3;

    std::vector<Ref<GameObject>> target;  // entries 0, 1 and 2 are watched

    void update() override;
    // Fires the current weapon of the weapon controller on this object.
    void Weapon();

    static void reflect(TypeBuilder<enemywatch>& t);
};

}  // namespace mb
