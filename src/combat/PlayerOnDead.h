#pragma once
// The player's death hook: reports game over to the score keeper.

#include "combat/FlightOnDead.h"

namespace mb {

class PlayerOnDead : public FlightOnDead {
public:
    void OnDead(GameObject* killer) override;
    static void reflect(TypeBuilder<PlayerOnDead>& t);
};

}  // namespace mb
