#pragma once
// The car's way of fighting (the `attack` verb in the car form, or at the wheel of any vehicle):
// drive at the target flat out on a way that runs on through where it stands, so that the car is
// fast when it hits; after each hit (or when it gets nowhere) back off for a run-up and go again,
// until it is gone (wrecked). Only the move stick and the hand brake, as a player rams.

#include <string>

#include "scenario/Scenario.h"

namespace mb {

class GameObject;
class ScenarioRun;

// Rams `target` with the vehicle the player drives (or the car form) at up to `speed` m/s; an
// error when it still stands after `limit` seconds, or when the player drives nothing.
StepOutcome ramUntilWrecked(ScenarioRun& run, GameObject& target, float speed, float limit, const std::string& what);

}  // namespace mb
