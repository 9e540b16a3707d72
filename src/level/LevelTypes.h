#pragma once
// Registers the play scene's core components (levelmanager, mygamemanager, TimeController,
// missions) with the reflection registry under their own names, for the scene data, button
// bindings and delayed calls. The platform's kinds they use (Minimap, Text, ...) come from
// registerPlatformTypes.

namespace mb {

class TypeRegistry;
void registerLevelTypes(TypeRegistry& registry);

}  // namespace mb
