#pragma once
// The autopilot: plays like a person at the controls. Given a way (AutopilotPath) it works out,
// frame by frame, the move axis a player would push: on foot, towards the next corner of the way
// as seen from the camera; at the wheel, pure-pursuit steering towards a point a little ahead on
// the way, throttle up to a wanted speed, braking for the goal, for bends and for anything solid
// straight ahead. It reads the world and gives inputs only; it never moves anything itself.

#include <functional>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace mb {

class Physics;
class Transform;

class Autopilot {
public:
    // A new way to follow; the last corner is the goal.
    void follow(std::vector<Vec3> path);
    bool hasPath() const { return !path_.empty(); }
    Vec3 goal() const { return path_.empty() ? Vec3{} : path_.back(); }
    const std::vector<Vec3>& path() const { return path_; }

    struct Walk {
        Axis2 move;        // the stick, relative to the view
        Axis2 look;        // turning the camera towards the way (degrees this frame)
        bool run = false;  // the run action, while far from the goal
    };
    // On foot at `position`, the camera's heading `viewYaw` (degrees): the inputs that walk along
    // the way, turning the view round to it as a player would. Nothing once within `radius`.
    // `reaction` (seconds) is how late the inputs take effect: the view is turned gently then, so
    // that it does not swing past the way.
    Walk walk(Vec3 position, float viewYaw, float radius, float reaction = 0.0f);

    struct Drive {
        Axis2 move;          // x steer, y throttle (> 0) or brake and reverse (< 0)
        bool handbrake = false;  // the jump action: brake hard
    };
    // At the wheel of the vehicle with that pose and forward speed (m/s): the inputs that drive
    // along the way at up to `wantSpeed` and stop within `radius` of the goal. `ahead` is the
    // free distance straight ahead (metres), from an obstacle ray. `reaction` (seconds) is how
    // late the inputs take effect: the vehicle covers that much more ground before it answers, so
    // the autopilot brakes and steers that much earlier, as a person learns to.
    Drive drive(const Transform& vehicle, float speed, float wantSpeed, float radius, float ahead,
                float reaction = 0.0f);

    // The distance along the ground from `position` to the goal, corner by corner.
    float remaining(Vec3 position) const;

private:
    void advance(Vec3 position, float reach);

    std::vector<Vec3> path_;
    std::size_t next_ = 0;
};

// The free distance from `origin` along `direction` on the ground, up to `range`, ignoring what
// `ignore` says (the mover's own colliders, the goal). Rays at knee and chest height.
float freeDistanceAhead(Physics& physics, Vec3 origin, Vec3 direction, float range,
                        const std::function<bool(const class Collider&)>& ignore);

}  // namespace mb
