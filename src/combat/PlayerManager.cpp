/*
 * Links the player's kit components to the scene's view. awake must come first, because start
 * reads the indicator found there; without an indicator or a view no camera is handed over, and
 * empty camera entries are skipped.
 */
#include "combat/PlayerManager.h"

#include "kit/FlightView.h"
#include "platform/World.h"

namespace mb {

void PlayerManager::awake() {
    Indicate = gameObject().getComponent<FlightIndicator>();
    PlayerControl = gameObject().getComponent<PlayerController>();
}

void PlayerManager::start() {
    FlightView* view = world().findFirst<FlightView>();
    FlightIndicator* indicator = Indicate.get();
    if (!view || !indicator) return;
    for (const Ref<Camera>& cam : indicator->CockpitCameras)
        if (Camera* c = cam.get()) view->AddCamera(&c->gameObject());
}

void PlayerManager::reflect(TypeBuilder<PlayerManager>& t) {
    t.field("PlayerControl", &PlayerManager::PlayerControl).field("Indicate", &PlayerManager::Indicate);
}

}  // namespace mb
