#pragma once
// The autopilot's ram: at the wheel (a vehicle, or the car form), drive at an object flat out and
// through where it stands, back off after each hit and go at it again, until it is gone (wrecked)
// or the time is up. Only the move stick and the hand brake, as a player rams.
//
//   ram OBJECT [SPEED]     SPEED in m/s, default 16; an error when the object still stands after 90 s

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

// Reads a `ram` line into `step`; false with the usage in `error`.
bool parseRamStep(const std::vector<ScenarioWord>& args, ScenarioStep& step, std::string& error);

}  // namespace mb
