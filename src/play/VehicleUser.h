#pragma once
// Getting into a vehicle, driving it and getting out again. The vehicle action next to a vehicle
// (within `reach` of its body) puts the player in: the walking form goes away, the vehicle's
// controller gets the player as its driver, the camera and the minimap follow the vehicle, and the
// move axis drives it (up: throttle, down: brake then reverse, sideways: steer; jump: brake).
// The vehicle action again gets out: the player stands beside the vehicle, on the first side that
// is free (left, right, behind, ahead), facing the vehicle's way, and the camera follows it again.
//
// Sits on an object that stays active while the player drives (the player's own object does not).

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class FollowCamera;
class Minimap;
class VehicleController;

class VehicleUser : public Component {
public:
    Ref<GameObject> player;
    Ref<FollowCamera> camera;
    Ref<Minimap> minimap;
    float reach = 3.0f;  // metres between the player and the vehicle's body
    float drivingDistance = 11.0f;
    float drivingHeight = 2.4f;

    VehicleController* vehicle() const;
    bool driving() const { return vehicle() != nullptr; }
    // The nearest vehicle within reach of the player, if any.
    VehicleController* vehicleInReach() const;
    bool enter(VehicleController& vehicle);
    void exit();

    void update() override;
    static void reflect(TypeBuilder<VehicleUser>& t);

private:
    Ref<VehicleController> vehicle_;
    float walkingDistance_ = 7.0f;
    float walkingHeight_ = 1.6f;
};

}  // namespace mb
