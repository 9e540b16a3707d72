#pragma once
// The autopilot in a fight: what a player pushes to bring a weapon onto a target. It reads the
// world (where the crosshair points, where the target stands) and gives inputs only: the look axis
// that turns the view until the crosshair lies on the target, the small push of the stick that
// turns a walker (the beast, whose bite goes where it faces) round to it, and the steering and
// throttle that ram the car form into it.

#include "platform/Input.h"
#include "platform/Math.h"

namespace mb {

class GameObject;
class Transform;

// Where to aim at a target: the middle of its first solid collider (its own or a child's), else
// its position.
Vec3 aimPoint(const GameObject& target);

// Degrees the direction `along` has to turn to point from `from` at `point`: `yaw` to the right,
// `pitch` up.
struct AimOff {
    float yaw = 0.0f;
    float pitch = 0.0f;
};
AimOff aimOff(Vec3 along, Vec3 from, Vec3 point);

// The look axis (degrees of camera turn this frame, y up) that takes a view that is `off` from
// its target part of the way there, at most `maxStep` degrees a frame on each axis. `sensitivity`
// is the camera's degrees per unit of the look axis. `reaction` (seconds) is how late the turn
// takes effect: the later, the smaller the part, so that the view does not swing past.
Axis2 aimLook(AimOff off, float sensitivity, float maxStep, float reaction = 0.0f);

// The move stick, seen from a camera heading `viewYaw` (degrees), that turns a walker at
// `position` towards `point` with a push of `amount` (0..1; a small one turns it nearly on the
// spot).
Axis2 faceStick(Vec3 position, float viewYaw, Vec3 point, float amount);

// The car form ramming `point`: steer straight at it, full throttle. `reverse` backs away from it
// instead (to take another run).
Axis2 ramStick(const Transform& car, Vec3 point, bool reverse);

}  // namespace mb
