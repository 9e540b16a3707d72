/*
 * Makes the cockpit camera list available to reflection under its field name.
 */
#include "kit/FlightIndicator.h"

#include "platform/Reflection.h"

namespace mb {

void FlightIndicator::reflect(TypeBuilder<FlightIndicator>& t) {
    t.field("CockpitCameras", &FlightIndicator::CockpitCameras);
}

}  // namespace mb
