#pragma once
// Registers the flight-and-weapons kit's components with the reflection registry.

namespace mb {

class TypeRegistry;
void registerKitTypes(TypeRegistry& registry);

}  // namespace mb
