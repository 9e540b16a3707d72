#pragma once
// The expectations of scenario files (`expect`, `log`) and the log lines a file allows.
// docs/scenarios.md describes them for designers.

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbExpect(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbLog(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbAllow(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);

}  // namespace mb
