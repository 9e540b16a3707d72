#include "kit/FlightSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace mb {
namespace {

constexpr float kMaxBank = 45.0f;   // degrees of bank it turns with at most
constexpr float kMaxClimb = 25.0f;  // degrees of climb or dive toward a height
constexpr float kMaxAim = 35.0f;    // ... straight at a point

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

float bearingOff(const Transform& aircraft, Vec3 point) {
    const Vec3 to = flat(point - aircraft.position());
    const Vec3 nose = flat(aircraft.forward());
    if (to.length() < 0.01f || nose.length() < 0.01f) return 0.0f;
    return std::atan2(nose.z * to.x - nose.x * to.z, dot(nose, to)) * kRadToDeg;
}

FlightSteer steerToward(const Transform& aircraft, const SteerGoal& goal) {
    FlightSteer out;
    const Vec3 at = aircraft.position();
    const Vec3 forward = aircraft.forward();
    const float gentle = std::max(goal.gentle, 1.0f);

    // The turn: rudder and a bank toward the point, read from the wing (not Euler angles).
    const float off = bearingOff(aircraft, goal.point);
    out.yaw = std::clamp(off / (20.0f * gentle), -1.0f, 1.0f);
    const float bank = -std::asin(std::clamp(aircraft.right().y, -1.0f, 1.0f)) * kRadToDeg;  // > 0: right wing down
    const float wantBank = std::clamp(off * 1.2f, -kMaxBank, kMaxBank) / gentle;
    out.roll = std::clamp((wantBank - bank) / (25.0f * gentle), -1.0f, 1.0f);

    // The climb: toward the height, or at the point; never steeper than a set angle.
    const float climb = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kRadToDeg;
    const float across = std::max(flat(goal.point - at).length(), 1.0f);
    float wantClimb = goal.straightAt
                          ? std::clamp(std::atan2(goal.point.y - at.y, across) * kRadToDeg, -kMaxAim, kMaxAim)
                          : std::clamp((goal.height - at.y) * 2.0f, -kMaxClimb, kMaxClimb);
    if (at.y < goal.floor) wantClimb = std::max(wantClimb, std::min(kMaxClimb, (goal.floor - at.y) * 2.0f + 5.0f));
    else if (at.y < goal.floor + 10.0f) wantClimb = std::max(wantClimb, -(at.y - goal.floor));
    out.pitch = std::clamp((wantClimb - climb) / (8.0f * gentle), -1.0f, 1.0f);
    return out;
}

}  // namespace mb
