/*
 * Credits the score keeper with a kill when the killer's own object carries a PlayerManager; a
 * null killer or a scene without a GameManager scores nothing.
 */
#include "combat/EnemyOnDead.h"

#include "combat/GameManager.h"
#include "combat/PlayerManager.h"
#include "platform/World.h"

namespace mb {

void EnemyOnDead::OnDead(GameObject* killer) {
    if (!killer || !killer->getComponent<PlayerManager>()) return;
    if (GameManager* game = world().findFirst<GameManager>()) game->AddScore(ScoreValue);
}

void EnemyOnDead::reflect(TypeBuilder<EnemyOnDead>& t) {
    t.base<FlightOnDead>().field("ScoreValue", &EnemyOnDead::ScoreValue);
}

}  // namespace mb
