#include "data/MarkerRules.h"

#include "data/CheckRules.h"

namespace mb {

void addMarkerRules(CheckRules& rules) {
    // One entry per kind of goal: a vehicle to take, a zone to reach, an enemy to destroy.
    rules.listLength("GoalBeacon", "columnMaterials", 3);
    rules.listLength("GoalBeacon", "iconMaterials", 3);
    rules.add("GoalPointer", [](const CheckedComponent& c, const CheckContext&) {
        if (!c.object().has("UiRect"))
            c.error("", "GoalPointer on " + c.object().label() + ": its object has no UiRect (the pointer moves by its anchors)");
    });
}

}  // namespace mb
