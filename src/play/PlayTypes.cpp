/*
 * Enters the play components in a type registry that the caller owns, pairing each class with a
 * string equal to its class name. The strings are plain literals, so the compiler does not compare
 * them with the classes: a misspelt name still builds, and renaming a class leaves its string as
 * it was.
 */
#include "play/PlayTypes.h"

#include "platform/Reflection.h"
#include "play/CarFormDriver.h"
#include "play/Cockpit.h"
#include "play/ControlHints.h"
#include "play/EngineSound.h"
#include "play/FootstepSounds.h"
#include "play/FormButtons.h"
#include "play/FormMorph.h"
#include "play/FollowCamera.h"
#include "play/FormKeys.h"
#include "play/GoalBeacon.h"
#include "play/GoalPointer.h"
#include "play/MissionFeedback.h"
#include "play/MissionGoal.h"
#include "play/MissionVehicleMarkers.h"
#include "play/MoveAnimation.h"
#include "play/ParkingSpot.h"
#include "play/PauseKey.h"
#include "play/PauseMenu.h"
#include "play/PlayMessages.h"
#include "play/PlayerWalker.h"
#include "play/VehicleUser.h"
#include "play/WheelModel.h"
#include "play/WorldBounds.h"

namespace mb {

// A new component needs its include above as well as a line here, because `add` takes the class as
// a template argument. Helpers such as ThinFade and the functions of Placement and PlayerView have
// no entry, as they are not components.
void registerPlayTypes(TypeRegistry& r) {
    r.add<FollowCamera>("FollowCamera");
    r.add<PlayerWalker>("PlayerWalker");
    r.add<VehicleUser>("VehicleUser");
    r.add<Cockpit>("Cockpit");
    r.add<ParkingSpot>("ParkingSpot");
    r.add<FormKeys>("FormKeys");
    r.add<FormButtons>("FormButtons");
    r.add<FormMorph>("FormMorph");
    r.add<CarFormDriver>("CarFormDriver");
    r.add<MoveAnimation>("MoveAnimation");
    r.add<WorldBounds>("WorldBounds");
    r.add<PauseKey>("PauseKey");
    r.add<PauseMenu>("PauseMenu");
    r.add<PlayMessages>("PlayMessages");
    r.add<ControlHints>("ControlHints");
    r.add<MissionFeedback>("MissionFeedback");
    r.add<FootstepSounds>("FootstepSounds");
    r.add<EngineSound>("EngineSound");
    r.add<WheelModel>("WheelModel");
    r.add<MissionGoal>("MissionGoal");
    r.add<GoalBeacon>("GoalBeacon");
    r.add<GoalPointer>("GoalPointer");
    r.add<MissionVehicleMarkers>("MissionVehicleMarkers");
}

}  // namespace mb
