#pragma once
// The autopilot's fights (the verbs `aim`, `weapon next` and `attack`, CombatVerbs.h), with the
// form shown and only the inputs a player has: the robot walks up until its weapon reaches with
// nothing in the way, turns the view until the crosshair lies on the target and fires while it
// does; the beast walks up, faces it and bites; the car backs off, charges and rams it, again and
// again. A spawner is fought copy by copy, nearest first once landed, until the level has no
// targets left.

#include <string>

#include "scenario/Scenario.h"

namespace mb {

class GameObject;
class ScenarioRun;

// Fights `target` (named `what` in messages) until it is destroyed; a spawner: its wave.
StepOutcome attackTarget(ScenarioRun& run, GameObject& target, const std::string& what);
// Brings the aim onto `target`: the crosshair (the robot), the body's facing (the beast, the car).
StepOutcome aimAtTarget(ScenarioRun& run, GameObject& target, const std::string& what);
// Presses the switch-weapon action once; an error when the weapon in hand does not change.
StepOutcome switchToNextWeapon(ScenarioRun& run);

}  // namespace mb
