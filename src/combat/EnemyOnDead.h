#pragma once
// An enemy's death hook: when the player killed it (the killer carries a PlayerManager), its
// score value goes to the score keeper, which counts one kill.

#include <cstdint>

#include "combat/FlightOnDead.h"

namespace mb {

class EnemyOnDead : public FlightOnDead {
public:
    std::int32_t ScoreValue = 100;

    void OnDead(GameObject* killer) override;
    static void reflect(TypeBuilder<EnemyOnDead>& t);
};

}  // namespace mb
