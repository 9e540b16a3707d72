/*
 * Gives path movers the corner points in world space and the speed limit of a segment.
 */
#include "kit/WaypointPath.h"

#include <cmath>

#include "platform/Transform.h"

namespace mb {

std::vector<Vec3> WaypointPath::worldPoints() const {
    std::vector<Vec3> out;
    out.reserve(points.size());
    // Uses the transform as it stands at the call; the returned points don't follow later moves.
    for (Vec3 p : points) out.push_back(transform().transformPoint(p));
    return out;
}

std::optional<float> WaypointPath::speedLimit(int segment) const {
    // The list may be shorter than the path: with limits 12 and 6, segment 2 has none.
    if (segment < 0 || static_cast<std::size_t>(segment) >= speedLimits.size()) return std::nullopt;
    float limit = speedLimits[static_cast<std::size_t>(segment)];
    if (!(limit > 0.0f) || !std::isfinite(limit)) return std::nullopt;
    return limit;
}

void WaypointPath::reflect(TypeBuilder<WaypointPath>& t) {
    t.field("points", &WaypointPath::points)
        .field("loop", &WaypointPath::loop)
        .field("speedLimits", &WaypointPath::speedLimits);
}

}  // namespace mb
