#pragma once
// The autopilot's scenario verbs: they play like a person, through the input actions a player
// has (the move axis, the vehicle, jump and form buttons), never by placing objects or calling
// game operations. docs/scenarios.md describes them.
//
//   walkto OBJECT [RADIUS]     walk the player's robot (or beast) to the object
//   enter VEHICLE              walk up to the vehicle (or aircraft) and get in (the vehicle action)
//   exit                       get out of the vehicle driven
//   driveto OBJECT [SPEED]     drive the vehicle driven to the object and stop there
//   park VEHICLE ZONE          get into the vehicle if need be, drive it into the zone, stop and
//                              hold until the zone has taken it (its trigger switches off)
//   form robot|beast|car       press the form buttons of the control set shown until that form shows
//   autopilot human [SEED]     from now on press as a person does (play/HumanHands.h): a reaction
//                              time, a thumb's pace, a seeded wobble; `autopilot exact` goes back

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

// Reads one autopilot line; false when `verb` is not one of them (then `error` is untouched).
bool parseAutopilotStep(const std::string& verb, const std::vector<ScenarioWord>& args, ScenarioStep& step,
                        std::string& error, bool& known);

// The verbs above, for the list of commands in messages.
const std::vector<std::string>& autopilotVerbs();

}  // namespace mb
