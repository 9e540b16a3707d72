#pragma once
// Registers the physics kinds beyond bodies and colliders (the vehicle controller and its wheels,
// the character motor) with the reflection registry, under the names the scene data uses:
// "VehicleController", "VehicleWheel", "CharacterMotor". Called next to registerPlatformTypes.

namespace mb {

class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace mb
