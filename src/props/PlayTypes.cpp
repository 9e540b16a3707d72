#include "props/PlayTypes.h"

#include "platform/Reflection.h"
#include "props/ParkingSpot.h"

namespace mb {

void registerPlayTypes(TypeRegistry& r) { r.add<ParkingSpot>("ParkingSpot"); }

}  // namespace mb
