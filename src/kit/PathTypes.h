#pragma once
// Registers the waypoint path package: the path mover contract, paths and the mover.

namespace mb {

class TypeRegistry;
void registerPathTypes(TypeRegistry& registry);

}  // namespace mb
