#pragma once
// The path mover of the waypoint path package: carries its object along a WaypointPath at
// `speed` (never faster than the segment's limit), rounding the corners, facing the way it goes.
// On its start it puts its object on the path, `startDistance` metres from the first point, and
// makes a rigid body on the object kinematic, so that the physics follows it (it pushes what it
// drives into, and its colliders and triggers go with it). It moves once per physics step.
//
// Speed changes at `acceleration`; pause() stops it at once, resume() drives on from there. On
// an open path it stops at the last point (finished()).
//
// Keeping distance: with `lookAhead` above 0 it looks `lookAhead` metres forward from `rayOrigin`
// (a point of its own, e.g. the front bumper) every step, along a ray that starts level with its
// own middle, so that a body already overlapping its front counts as in the way; with `rayWidth`
// above 0, along two more rays that far apart either side of it (a car's width: what pokes into
// its lane from the side counts too). A body ahead that
// is not its own slows it down, and within `stopDistance` it stands until the way is free. Another
// mover coming the other way never counts (it keeps to its own lane). One crossing its way counts
// unless it is itself standing for crossing traffic (of two that meet, the one that stood first
// lets the other by), and only for a while: after standing 1.5 s for crossing movers alone it
// drives on through, and they don't count for its next 10 m. So crossing traffic never locks up.
// Static scenery never stops it.
//
// The path is read once, when the mover starts (its points where the path object stands then).
//
// Bad data stops nothing else: without a path, with a path of fewer than two different points,
// with a speed or acceleration of 0 or less, or with numbers that are not numbers, it stays where
// it is and says why once in the log.

#include <cstddef>
#include <optional>
#include <vector>

#include "kit/PathTrack.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/PathMover.h"
#include "platform/Reflection.h"

namespace mb {

class WaypointPath;

class WaypointMover : public PathMover {
public:
    Ref<WaypointPath> path;
    float speed = 5.0f;          // metres per second
    float acceleration = 4.0f;   // metres per second squared
    float cornerRadius = 4.0f;   // metres
    float startDistance = 0.0f;  // metres along the path from its first point
    float lookAhead = 0.0f;      // metres; 0: no ray
    float stopDistance = 2.0f;   // metres kept free ahead of rayOrigin
    Vec3 rayOrigin{0, 0.8f, 0};  // in the object's own space
    float rayWidth = 0.0f;       // metres between the outer rays; 0: one ray

    void pause() override;
    void resume() override;
    bool isPaused() const override { return paused_; }
    // The scene data's "paused": a mover that starts paused waits for resume().
    void setPaused(bool p) { p ? pause() : resume(); }

    float currentSpeed() const { return current_; }
    // Metres along the path from its first point.
    float distance() const { return distance_; }
    bool finished() const { return finished_; }
    // Whether something ahead held it back at the last step.
    bool blocked() const { return blocked_; }
    // Whether it stands for crossing traffic now.
    bool givingWay() const { return crossingWait_ > 0.0f; }
    // The line it follows; none until it started, or when the path is unusable.
    const std::optional<PathTrack>& track() const { return track_; }

    void start() override;
    void fixedUpdate() override;

    static void reflect(TypeBuilder<WaypointMover>& t);

private:
    bool prepare();
    void place();
    // The free way ahead in metres, if something counts as in the way; `crossing` says whether
    // the nearest is a mover crossing this one's way.
    std::optional<float> obstacleAhead(bool countCrossing, bool& crossing);

    std::optional<PathTrack> track_;
    std::vector<RaycastHit> hits_;  // kept, so that a steady look ahead allocates nothing
    std::size_t cursor_ = 0;
    float distance_ = 0.0f;
    float current_ = 0.0f;
    bool paused_ = false;
    bool finished_ = false;
    bool blocked_ = false;
    bool broken_ = false;  // said why in the log; moves no more
    float crossingWait_ = 0.0f;  // seconds standing for crossing movers alone
    float passing_ = 0.0f;       // metres left in which crossing movers don't count
};

}  // namespace mb
