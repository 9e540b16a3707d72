#include "play/AutopilotFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace mb {
namespace {

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// An angle in [0, 360) as a signed one in (-180, 180].
float signedAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}

constexpr float kMaxBank = 45.0f;   // degrees of bank it turns with at most
constexpr float kMaxClimb = 25.0f;  // degrees of climb or dive toward a height

}  // namespace

FlightSticks flyToward(const Transform& aircraft, float speed, Vec3 goal, float height, bool aimAtGoal,
                       float wantSpeed, float floor, const FlightHandling& handling) {
    FlightSticks out;
    const Vec3 at = aircraft.position();
    const Vec3 forward = aircraft.forward();
    // Late hands steer more gently, so that they do not swing past the way.
    const float gentle = 1.0f + 4.0f * std::max(handling.reaction, 0.0f);

    // The turn: how far the goal lies off the nose across the ground, degrees (> 0: to the right).
    const Vec3 to = flat(goal - at);
    const Vec3 nose = flat(forward);
    float off = 0.0f;
    if (to.length() > 0.01f && nose.length() > 0.01f)
        off = std::atan2(nose.x * to.z - nose.z * to.x, dot(nose, to)) * -kRadToDeg;
    const float yaw = std::clamp(off / (20.0f * gentle), -1.0f, 1.0f);
    const float bank = -signedAngle(aircraft.eulerAngles().z);  // > 0: the right wing down
    const float wantBank = std::clamp(off * 1.2f, -kMaxBank, kMaxBank) / gentle;
    const float roll = std::clamp((wantBank - bank) / (25.0f * gentle), -1.0f, 1.0f);

    // The climb: toward the height, or straight at the goal; never below the floor.
    const float climb = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kRadToDeg;
    float wantClimb = aimAtGoal ? std::atan2(goal.y - at.y, std::max(to.length(), 1.0f)) * kRadToDeg
                                : std::clamp((height - at.y) * 2.0f, -kMaxClimb, kMaxClimb);
    wantClimb = std::clamp(wantClimb, -40.0f, 40.0f);
    if (at.y < floor) wantClimb = std::max(wantClimb, std::min(kMaxClimb, (floor - at.y) * 2.0f + 5.0f));
    else if (at.y < floor + 10.0f) wantClimb = std::max(wantClimb, -(at.y - floor));
    const float pitch = std::clamp((wantClimb - climb) / (8.0f * gentle), -1.0f, 1.0f);

    out.look = {handling.lookYaw > 0.0f ? yaw / handling.lookYaw : 0.0f,
                handling.lookPitch > 0.0f ? pitch / handling.lookPitch : 0.0f};
    // Slower through a hard turn: the same turn rate makes a tighter circle.
    const float want = wantSpeed * std::clamp(1.0f - std::fabs(off) / 150.0f, 0.5f, 1.0f);
    out.move = {roll, std::clamp((want - speed) / 4.0f, -1.0f, 1.0f)};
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
    const float k = s / length;
    return from + (to - from) * k;
}

}  // namespace mb
