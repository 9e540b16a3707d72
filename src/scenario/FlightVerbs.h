#pragma once
// The autopilot's flight verbs: they fly the aircraft the player has taken through the flight
// controls a player has (the move axis for throttle and roll, the look axis for pitch and turn,
// fire), never by placing anything. docs/scenarios.md describes them.
//
//   flyto OBJECT [ALTITUDE]   fly to over the object, at ALTITUDE metres (default 50)
//   landat ZONE               line up with the zone's strip, come down into it and hold there
//                             until the zone has taken the aircraft
//   airattack [OBJECT...]     chase each aircraft in turn (the nearest first; none named: every
//                             enemy aircraft up) and fire the guns until all are destroyed

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbFlyto(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbLandat(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbAirattack(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);

}  // namespace mb
