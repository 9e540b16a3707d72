#pragma once
// A path of waypoints in the scene data: corner points in the path object's own space, looped or
// open, with an optional speed limit per segment (entry i limits the way from point i to point
// i + 1; on a loop the last entry may limit the way back to the first point). Segments without an
// entry have no limit of their own. Path movers (WaypointMover) follow it.
//
//   {"type": "WaypointPath", "fields": {"points": [[0,0,0], [40,0,0], [40,0,30]], "loop": true,
//                                       "speedLimits": [12, 6]}}

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace mb {

class WaypointPath : public Component {
public:
    std::vector<Vec3> points;
    bool loop = false;
    std::vector<float> speedLimits;  // metres per second, per segment

    // The points in world space.
    std::vector<Vec3> worldPoints() const;
    // The limit of segment `i`, if it has one (entries of 0 or less, or not numbers, count as none).
    std::optional<float> speedLimit(int segment) const;

    static void reflect(TypeBuilder<WaypointPath>& t);
};

}  // namespace mb
