#include "play/AutopilotFlight.h"

#include <algorithm>
#include <cmath>

#include "kit/FlightSteering.h"
#include "platform/Transform.h"

namespace mb {
namespace {

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

FlightSticks flyToward(const Transform& aircraft, float speed, Vec3 goal, float height, bool aimAtGoal,
                       float wantSpeed, float floor, const FlightHandling& handling) {
    // Late hands steer more gently, so that they do not swing past the way.
    SteerGoal g{goal, height, aimAtGoal, floor, 1.0f + 4.0f * std::max(handling.reaction, 0.0f)};
    const FlightSteer steer = steerToward(aircraft, g);
    FlightSticks out;
    out.look = {handling.lookYaw > 0.0f ? steer.yaw / handling.lookYaw : 0.0f,
                handling.lookPitch > 0.0f ? steer.pitch / handling.lookPitch : 0.0f};
    // Slower through a hard turn: the same turn rate makes a tighter circle.
    const float want = wantSpeed * std::clamp(1.0f - std::fabs(bearingOff(aircraft, goal)) / 150.0f, 0.5f, 1.0f);
    out.move = {steer.roll, std::clamp((want - speed) / 4.0f, -1.0f, 1.0f)};
    return out;
}

float alongLine(Vec3 at, Vec3 from, Vec3 to) {
    const Vec3 line = flat(to - from);
    const float length = line.length();
    if (length < 0.01f) return 0.0f;
    return dot(flat(at - from), line * (1.0f / length));
}

Vec3 carrotOnLine(Vec3 at, Vec3 from, Vec3 to, float lead) {
    const Vec3 line = flat(to - from);
    const float length = line.length();
    if (length < 0.01f) return to;
    const float s = std::clamp(alongLine(at, from, to) + lead, 0.0f, length);
    return from + (to - from) * (s / length);
}

}  // namespace mb
