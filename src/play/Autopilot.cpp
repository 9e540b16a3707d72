#include "play/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Transform.h"

namespace mb {
namespace {

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

constexpr float kMaxSteerAngle = 32.0f;  // degrees of wheel angle at full steer
constexpr float kComfortBrake = 4.0f;    // m/s² the autopilot plans to stop with

}  // namespace

void Autopilot::follow(std::vector<Vec3> path) {
    path_ = std::move(path);
    next_ = 0;
}

void Autopilot::advance(Vec3 position, float reach) {
    while (next_ + 1 < path_.size() && flat(path_[next_] - position).length() < reach) ++next_;
}

float Autopilot::remaining(Vec3 position) const {
    if (path_.empty()) return 0.0f;
    float d = flat(path_[next_] - position).length();
    for (std::size_t i = next_; i + 1 < path_.size(); ++i) d += flat(path_[i + 1] - path_[i]).length();
    return d;
}

Autopilot::Walk Autopilot::walk(Vec3 position, float viewYaw, float radius, float reaction) {
    Walk out;
    if (path_.empty() || flat(goal() - position).length() <= radius) return out;
    advance(position, 1.0f);
    Vec3 way = flat(path_[next_] - position).normalized();
    // The walker goes where the stick points as seen from the camera: turn the way into that view.
    Vec3 inView = Quat::euler(0.0f, viewYaw, 0.0f).inverse() * way;
    out.move = {inView.x, inView.z};
    // Turn the camera towards the way, a few degrees a frame, so the walk is forwards.
    float off = std::atan2(inView.x, inView.z) * kRadToDeg;
    if (reaction <= 0.0f) {
        if (std::fabs(off) > 20.0f) out.look.x = std::clamp(off * 0.2f, -6.0f, 6.0f);
    } else if (std::fabs(off) > 35.0f) {
        // With a late hand, a quick turn would swing past the way and back: turn gently, and only
        // when the way is well off to the side (the stick walks there anyway).
        out.look.x = std::clamp(off * std::min(0.2f, 1.0f / (60.0f * reaction)), -1.5f, 1.5f);
    }
    out.run = remaining(position) > 12.0f && inView.z > 0.7f;
    return out;
}

Autopilot::Drive Autopilot::drive(const Transform& vehicle, float speed, float wantSpeed, float radius, float ahead,
                                  float reaction) {
    Drive out;
    Vec3 position = vehicle.position();
    // What the vehicle covers before the inputs take effect is ground already used up.
    float late = std::fabs(speed) * std::max(reaction, 0.0f);
    float toGoal = path_.empty() ? 0.0f : remaining(position) - late;
    ahead -= late;
    if (path_.empty() || (flat(goal() - position).length() <= radius && next_ + 1 >= path_.size())) {
        out.move = {0.0f, speed > 0.5f ? -1.0f : 0.0f};
        out.handbrake = true;
        return out;
    }
    float lookahead = std::clamp(3.0f + 0.6f * std::fabs(speed), 3.0f, 14.0f);
    advance(position, lookahead);

    // Pure pursuit: the point on the way `lookahead` ahead, here the next corner (or the goal).
    Vec3 target = path_[next_];
    Vec3 local = vehicle.rotation().inverse() * (target - position);
    float alpha = std::atan2(local.x, local.z) * kRadToDeg;  // > 0: to the right
    bool behind = local.z < 0.0f && std::fabs(alpha) > 100.0f;
    float steer = std::clamp(alpha / kMaxSteerAngle, -1.0f, 1.0f);

    // The speed to aim for: the wanted one, less in bends, and what still stops at the goal or
    // short of an obstacle.
    float want = wantSpeed * std::clamp(1.0f - std::fabs(alpha) / 120.0f, 0.35f, 1.0f);
    want = std::min(want, std::sqrt(2.0f * kComfortBrake * std::max(toGoal - radius * 0.5f, 0.0f)) + 0.8f);
    want = std::min(want, std::sqrt(2.0f * kComfortBrake * std::max(ahead - 3.0f, 0.0f)));

    if (behind && toGoal < 12.0f) {
        // The goal lies behind, close by: back up towards it, wheels turned the other way.
        out.move = {-steer, speed > 1.0f ? 0.0f : -0.6f};
        if (speed > 1.0f) out.move.y = -1.0f;
        return out;
    }
    float throttle = std::clamp((want - speed) * 0.4f, -1.0f, 1.0f);
    out.move = {steer, throttle};
    if (want < 0.5f && speed < 0.5f) {
        out.move.y = 0.0f;
        out.handbrake = true;
    }
    return out;
}

float freeDistanceAhead(Physics& physics, Vec3 origin, Vec3 direction, float range,
                        const std::function<bool(const Collider&)>& ignore) {
    Vec3 d = flat(direction).normalized();
    float free = range;
    for (float h : {0.5f, 1.4f})
        for (const RaycastHit& hit : physics.raycastAll(origin + Vec3{0, h, 0}, d, range)) {
            if (!hit.collider || (ignore && ignore(*hit.collider))) continue;
            free = std::min(free, distance(origin + Vec3{0, h, 0}, hit.point));
        }
    return free;
}

}  // namespace mb
