#pragma once
// A loading spot for a truck. Its set-up hands the truck back to the driver (drive and wheels on,
// body not kinematic) and hides the ramp. Tag "player", 0.005 per physics step (full on the
// 201st), no lock. At a full bar the truck is snapped onto the spot (the zone's local pose is
// copied), shown from the cut-away camera, and one target is counted. 7 s later ("nextdest"), when
// the mission goes on, the truck is parked for loading: kinematic, drive off, ramp shown, its
// direct children named "carp" hidden, and the next zone goes on.

#include "objectives/WaitBarZone.h"

namespace mb {

class truckDetection : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.005f;
    static constexpr float kNextDelay = 7.0f;

    Ref<GameObject> nextpoint;    // optional: without it the chain ends here
    Ref<GameObject> parkingmesh;
    Ref<GameObject> mainvehicle;  // the truck: body, vehicle controller, child "Wheel Colliders"
    Ref<GameObject> dummycam;
    Ref<GameObject> ramp1;

    truckDetection() : WaitBarZone("player", kIncrement) {}

    void start() override;
    void nextdest();

    static void reflect(TypeBuilder<truckDetection>& t);

protected:
    void complete(GameObject& other) override;

private:
    Ref<GameObject> truckwheelcollider;  // the truck's "Wheel Colliders", found by the set-up
};

}  // namespace mb
