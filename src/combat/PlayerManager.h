#pragma once
// On the player's shooter: takes the kit's player controller and indicator from its own object
// when it is made, and hands the indicator's cockpit cameras to the scene's view when it starts.
// Its presence on a killer also marks a kill as the player's.

#include "kit/FlightIndicator.h"
#include "kit/PlayerController.h"
#include "platform/Component.h"

namespace mb {

class PlayerManager : public Component {
public:
    Ref<PlayerController> PlayerControl;
    Ref<FlightIndicator> Indicate;

    void awake() override;
    void start() override;
    static void reflect(TypeBuilder<PlayerManager>& t);
};

}  // namespace mb
