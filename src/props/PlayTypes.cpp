/*
 * Adds four component types to the type registry, each under a string equal to its class name.
 */
#include "props/PlayTypes.h"

#include "platform/Reflection.h"
#include "props/FollowCamera.h"
#include "props/ParkingSpot.h"
#include "props/PlayerWalker.h"
#include "props/VehicleUser.h"

namespace mb {

void registerPlayTypes(TypeRegistry& r) {
    r.add<FollowCamera>("FollowCamera");
    r.add<PlayerWalker>("PlayerWalker");
    r.add<VehicleUser>("VehicleUser");
    r.add<ParkingSpot>("ParkingSpot");
}

}  // namespace mb
