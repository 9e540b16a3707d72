#pragma once
// The flight-and-weapons kit's flight controller: flies the aircraft it sits on while enabled.
// The game only switches it on and off (a parking zone disables it to hold a landed aircraft).

#include "platform/Component.h"

namespace mb {

class FlightController : public Component {};

}  // namespace mb
