#pragma once
// A way over the ground round the solid things in it, for the autopilot: a search over a grid of
// square cells, each tested once against the physics world (is there a solid collider that a
// body of the given clearance would touch?), then shortened where a straight line is free.

#include <functional>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace mb {

class Collider;
class Physics;

struct PathQuery {
    Vec3 from;
    Vec3 to;
    float clearance = 1.0f;   // half the mover's width, metres
    float cell = 2.0f;        // grid cell size, metres
    float margin = 40.0f;     // how far the search may stray outside the box of from and to
    float height = 1.2f;      // height above the ground at which the way is tested (at least the
                              // clearance and a little more, so the ground itself never blocks)
    int maxCells = 40000;     // the search gives up after visiting so many cells
    // Colliders that do not block (the mover itself, what it goes to). Empty: every solid one.
    std::function<bool(const Collider&)> ignore;
};

// The corners of the way from `from` to `to` (the last is `to`), or empty when there is none.
// A start or goal inside something solid searches from the nearest free cell.
std::vector<Vec3> findGroundPath(Physics& physics, const PathQuery& query);

}  // namespace mb
