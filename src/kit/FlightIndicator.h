#pragma once
// The on-screen indicator of an aircraft: it holds the cockpit cameras the player's manager hands
// to the view.

#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"

namespace mb {

class FlightIndicator : public Component {
public:
    std::vector<Ref<Camera>> CockpitCameras;
    static void reflect(TypeBuilder<FlightIndicator>& t);
};

}  // namespace mb
