#pragma once
// The autopilot at an aircraft's controls: it works out, frame by frame, what a player would push
// to fly to a point (the flight controls of the kit's player controller: the move axis's up and
// down open and close the throttle, its sideways roll; the look axis pitches and turns). It steers
// as the kit's AI pilot does (kit/FlightSteering.h) and opens or closes the throttle toward a
// wanted speed, slower in hard turns. It reads the aircraft and gives inputs
// only; it never moves anything itself.

#include "platform/Input.h"
#include "platform/Math.h"

namespace mb {

class Transform;

struct FlightSticks {
    Axis2 move;  // x roll (right > 0), y throttle up (> 0) or down
    Axis2 look;  // x turn (right > 0), y pitch (up > 0), as the look axis gives them
};

struct FlightHandling {
    float lookPitch = 0.05f;  // pitch input per unit of the look axis (the player controller's)
    float lookYaw = 0.05f;
    float reaction = 0.0f;    // seconds the hands are late: the inputs are gentler then
};

// The inputs that fly the aircraft with pose `aircraft` and forward speed `speed` (m/s) toward
// `goal`, at the height `height` (world y) unless `aimAtGoal` (then straight at the goal, as when
// lining up the guns), at up to `wantSpeed`. `floor` is the lowest height it lets itself sink to.
FlightSticks flyToward(const Transform& aircraft, float speed, Vec3 goal, float height, bool aimAtGoal,
                       float wantSpeed, float floor, const FlightHandling& handling);

// The point the aircraft steers for to follow the line from `from` to `to`: on the line, `lead`
// metres beyond the point nearest the aircraft (never beyond `to`), across the ground.
Vec3 carrotOnLine(Vec3 at, Vec3 from, Vec3 to, float lead);

// How far along the line from `from` to `to` the point `at` lies, metres across the ground
// (negative before `from`).
float alongLine(Vec3 at, Vec3 from, Vec3 to);

}  // namespace mb
