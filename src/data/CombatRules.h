#pragma once
// What the combat components leave to the scene data.

namespace mb {

class CheckRules;
void addCombatRules(CheckRules& rules);

}  // namespace mb
