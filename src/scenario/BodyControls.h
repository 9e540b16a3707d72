#pragma once
// Physics verbs for scenario files: drive a vehicle, walk a character, place a body. Each returns
// an empty string when it did its work and otherwise says, for the scenario's error line, what
// the object lacks. Input set here stays until changed; the scenario then advances frames,
// seconds or physics steps to let it act.

#include <optional>
#include <string>

#include "platform/Math.h"

namespace mb {

class GameObject;

// The VehicleController on `vehicle` (or the first one below it) gets the input: throttle -1..1,
// brake 0..1, steer -1..1 (positive to the right). A vehicle drives only while it has a driver
// and its controller is enabled; see setVehicleDriver.
std::string setVehicleInput(GameObject& vehicle, float throttle, float brake, float steer);

// Makes `driver` (nullptr: nobody) the vehicle's driver.
std::string setVehicleDriver(GameObject& vehicle, GameObject* driver);

// The CharacterMotor on `character` (or the first one below it) gets the input: forward and
// right -1..1 in the character's own frame, turn -1..1 (positive to the right), and a jump at the
// next physics step when `jump` is set.
std::string setCharacterInput(GameObject& character, float forward, float right, float turn, bool jump);

// Puts the object at a world position (and rotation, Euler degrees, when given). A rigid body on
// it is placed at rest: its velocity and spin become zero.
std::string placeBody(GameObject& object, Vec3 position, std::optional<Vec3> eulerDegrees = std::nullopt);

}  // namespace mb
