#pragma once
// The rays of the weapons: what a shot along a line hits first, passing through the shooter.

#include <optional>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace mb {

// The object a shooter's own shots pass through: its nearest object with health (the robot, a
// sentry, an aircraft), else the shooter itself.
GameObject* shooterBody(GameObject* shooter);

// The first solid collider along the ray that is not part of `ignore`'s tree (null: nothing is
// skipped).
std::optional<RaycastHit> firstHit(Physics& physics, Vec3 origin, Vec3 direction, float maxDistance,
                                   const GameObject* ignore);

}  // namespace mb
