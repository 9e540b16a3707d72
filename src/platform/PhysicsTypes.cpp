/*
 * Adds three types to the registry it is given, each under its own class name as text.
 */
#include "platform/PhysicsTypes.h"

#include "platform/CharacterMotor.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"

namespace mb {

void registerPhysicsTypes(TypeRegistry& r) {
    r.add<VehicleController>("VehicleController");
    r.add<VehicleWheel>("VehicleWheel");
    r.add<CharacterMotor>("CharacterMotor");
}

}  // namespace mb
