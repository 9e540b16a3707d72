#pragma once
// The autopilot's fighting verbs: like the other autopilot verbs they play through the inputs a
// player has (the look axis, the move stick, the fire and switch-weapon actions), never by placing
// objects or calling game operations. docs/scenarios.md describes them.
//
//   aim OBJECT       turn the view (the beast, the car: the body) until the aim is on the object
//   fire SECONDS     hold the fire action that long
//   weapon next      press the switch-weapon action once
//   attack OBJECT    approach, aim and fire (the robot's weapon, the beast's bite, the car's ram)
//                    until the object is destroyed; a spawner: its copies, nearest first, until
//                    the level has no targets left

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

// Reads one fighting line; false when `verb` is not one of them (then `error` is untouched).
bool parseCombatStep(const std::string& verb, const std::vector<ScenarioWord>& args, ScenarioStep& step,
                     std::string& error, bool& known);

// The verbs above, for the list of commands in messages.
const std::vector<std::string>& combatVerbs();

}  // namespace mb
