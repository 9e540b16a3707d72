#pragma once
// The body verbs of scenario files: driving a vehicle, walking and jumping a character, naming its
// driver, marking where an object is.
// docs/scenarios.md describes them for designers.

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbDrive(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbDriver(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbWalk(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbMark(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbJump(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);

}  // namespace mb
