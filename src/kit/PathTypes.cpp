/*
 * Registers the path types by name, with PathMover ahead of WaypointMover, whose reflection names
 * it as its base.
 */
#include "kit/PathTypes.h"

#include "kit/WaypointMover.h"
#include "kit/WaypointPath.h"
#include "platform/PathMover.h"
#include "platform/Reflection.h"

namespace mb {

void registerPathTypes(TypeRegistry& r) {
    r.add<PathMover>("PathMover");
    r.add<WaypointPath>("WaypointPath");
    r.add<WaypointMover>("WaypointMover");
}

}  // namespace mb
