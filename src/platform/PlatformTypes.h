#pragma once
// Registers the engine's own component kinds (labels, images, buttons, audio sources, renderers,
// cameras, bodies, colliders, ...) with the reflection registry, under the names the scene data
// uses.

namespace mb {

class TypeRegistry;
void registerPlatformTypes(TypeRegistry& registry);

}  // namespace mb
