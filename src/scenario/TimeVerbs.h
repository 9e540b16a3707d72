#pragma once
// The time verbs of scenario files: frames, seconds, physics steps and the time scale.
// docs/scenarios.md describes them for designers.

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbFrames(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbSeconds(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbSteps(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbTimescale(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);

}  // namespace mb
