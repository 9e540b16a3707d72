#include "data/CheckRules.h"
#include "data/CombatRules.h"
#include "data/LevelRules.h"
#include "data/MarkerRules.h"
#include "data/MenuRules.h"
#include "data/ObjectiveRules.h"
#include "data/PropRules.h"

namespace mb {

// The rules of the game's components on their scene data, by component name. Add one line per
// requirement that a component leaves to the scene data, e.g.
//   rules.listLength("levelmanager", "Trans", 4);
//   rules.listCoversLevels("levelmanager", "targets");
void addGameRules(CheckRules& rules) {
    addLevelRules(rules);
    addMenuRules(rules);
    addObjectiveRules(rules);
    addPropRules(rules);
    addCombatRules(rules);
    addMarkerRules(rules);
}

}  // namespace mb
