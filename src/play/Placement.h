#pragma once
// Putting a body somewhere at rest: a vehicle set back on its wheels, something that left the
// world put back where it was last safe.

#include "platform/Math.h"

namespace mb {

class GameObject;

// Moves the object (and its rigid body) to the pose, with no speed left.
void putAt(GameObject& object, Vec3 position, Quat rotation);
// The rotation about the up axis only: the object's heading, upright.
Quat uprightHeading(const Quat& rotation);
// Whether the object's up axis is within 45 degrees of the world's.
bool isUpright(const GameObject& object);
// Sets an upturned or stuck vehicle back on its wheels: `lift` metres up, upright, same heading.
void setUpright(GameObject& object, float lift = 1.0f);

}  // namespace mb
