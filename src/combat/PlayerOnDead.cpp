/*
 * Forwards the death to GameManager, whatever the killer; without one, nothing is reported.
 */
#include "combat/PlayerOnDead.h"

#include "combat/GameManager.h"
#include "platform/World.h"

namespace mb {

void PlayerOnDead::OnDead(GameObject*) {
    if (GameManager* game = world().findFirst<GameManager>()) game->GameOver();
}

void PlayerOnDead::reflect(TypeBuilder<PlayerOnDead>& t) { t.base<FlightOnDead>(); }

}  // namespace mb
