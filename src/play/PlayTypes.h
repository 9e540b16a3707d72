#pragma once
// Registers the components of free play around the missions: the follow camera, getting into and
// out of vehicles, and the playground's parking spot.

namespace mb {

class TypeRegistry;
void registerPlayTypes(TypeRegistry& registry);

}  // namespace mb
