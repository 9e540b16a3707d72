#pragma once
// Registers the mission objective components (the zones, truckselected, failcall, arrow, cammove)
// with the reflection registry under their own names, for the scene data, bindings and delayed
// calls; also the flight controller they switch.

namespace mb {

class TypeRegistry;
void registerObjectiveTypes(TypeRegistry& registry);

}  // namespace mb
