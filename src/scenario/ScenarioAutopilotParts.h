#pragma once
// What the autopilot's verbs share about the world: the colliders they do not steer round, and
// the car form as a vehicle the player drives.

#include <functional>

namespace mb {

class Collider;
class GameObject;
class VehicleController;
class World;

// The collider is on the object or below it (false for no object).
bool partOf(const Collider& c, const GameObject* o);

// Colliders a mover does not steer round: its own, the goal's, and anything that moves.
std::function<bool(const Collider&)> ignoring(const GameObject* mover, const GameObject* goal);

// The car form's vehicle while the car form is shown; null otherwise.
VehicleController* carFormVehicle(World& world);

}  // namespace mb
