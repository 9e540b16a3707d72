#pragma once
// The world verbs of scenario files: the seed, stored values, scene loads, buttons, operations,
// sliders, moving and switching objects, triggers, fields and `show`.
// docs/scenarios.md describes them for designers.

#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace mb {

bool verbSeed(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbPref(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbLoad(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbPress(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbCall(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbSlider(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbMove(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbActivate(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error, bool active);
bool verbTrigger(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbSet(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);
bool verbShow(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error);

}  // namespace mb
