#pragma once
// How a pilot steers an aircraft toward a point, for the kit's AI pilot and the autopilot alike:
// it turns with the rudder and a bank toward the point, climbs or dives toward the wanted height
// (at most a set angle, so that it never points straight down at what lies below it), and pulls up
// below a floor. The answer is the flight controller's pitch, roll and yaw inputs.

#include "platform/Math.h"

namespace mb {

class Transform;

struct FlightSteer {
    float pitch = 0.0f;  // -1..1, up > 0
    float roll = 0.0f;   // -1..1, right > 0
    float yaw = 0.0f;    // -1..1, right > 0
};

struct SteerGoal {
    Vec3 point;               // where to go
    float height = 0.0f;      // world y to hold; ignored when `straightAt`
    bool straightAt = false;  // climb or dive straight at the point (lining up the guns)
    float floor = 0.0f;       // the lowest height it lets itself sink to
    float gentle = 1.0f;      // 1 and up: how much gentler than the quickest turn
};

FlightSteer steerToward(const Transform& aircraft, const SteerGoal& goal);

// Degrees by which the point lies off the nose across the ground (> 0: to the right).
float bearingOff(const Transform& aircraft, Vec3 point);

}  // namespace mb
