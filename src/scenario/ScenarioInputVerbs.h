#pragma once
// The scenario verbs that play as the player does, through the input map's actions and axes:
//   input press|release|tap NAME         a button action ("fire", "switchWeapon", "jump", ...)
//   input hold NAME SECONDS              pressed for that long, then let go
//   stick move|look X Y SECONDS          an axis held at (X, Y) for that long, then let go
// (for `look`, X and Y are an amount per frame: degrees of the camera's turn at sensitivity 1).

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbInputAction(const std::vector<ScenarioWord>& words, ScenarioStep& step, std::string& error);
bool verbInputStick(const std::vector<ScenarioWord>& words, ScenarioStep& step, std::string& error);

}  // namespace mb
