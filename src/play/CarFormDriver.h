#pragma once
// The player's car form drives itself: while the car is shown it is its own vehicle's driver and
// the player's input drives it (see DriveInput.h). Hidden, it lets go and nobody drives it.
//
//   car     Rigidbody, BoxCollider, VehicleController, CarFormDriver
//     Wheel Colliders ...

#include "platform/Component.h"
#include "play/DriveInput.h"

namespace mb {

class CarFormDriver : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void reflect(TypeBuilder<CarFormDriver>& t);

private:
    DriveState drive_;
};

}  // namespace mb
