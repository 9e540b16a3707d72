#pragma once
// Registers the scene props (doors, drawers, spinners, wheel sets, wings, the horn, the traffic
// zone and its tyres, a person who falls, the player's trigger) under their own names, for the scene data, bindings and delayed calls.

namespace mb {

class TypeRegistry;
void registerPropTypes(TypeRegistry& registry);

}  // namespace mb
