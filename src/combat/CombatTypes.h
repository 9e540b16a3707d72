#pragma once
// Registers the combat components (health, death hooks, sentries, the spawner, the HUD, the score
// keeper and the markers) and the flight-and-weapons kit they use.

namespace mb {

class TypeRegistry;
void registerCombatTypes(TypeRegistry& registry);

}  // namespace mb
