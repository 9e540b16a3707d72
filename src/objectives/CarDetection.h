#pragma once
// A loading spot for a car, usually on a truck's load bed. Its set-up shows the car and, with a
// truck, holds that truck still (kinematic, drive off, wheels hidden) while the zone is active.
// Tag "player", 0.005 per physics step (full on the 201st), no lock. At a full bar a dummy model
// stands in for the car, the cut-away camera shows it and one target is counted. 7 s later
// ("nextdest") the zone, with everything under it, is attached to the truck so that it travels
// with it, and the next zone goes on.

#include <vector>

#include "objectives/WaitBarZone.h"

namespace mb {

class CarDetection : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.005f;
    static constexpr float kNextDelay = 7.0f;

    Ref<GameObject> nextpoint;  // optional
    Ref<GameObject> parkingmesh;
    Ref<GameObject> dummyvehicle;
    Ref<GameObject> mainvehicle;
    Ref<GameObject> dummycam;
    Ref<GameObject> truck;      // optional: body, vehicle controller, child "Wheel Colliders"
    std::vector<Ref<GameObject>> extra_disable;

    CarDetection() : WaitBarZone("player", kIncrement) {}

    void start() override;
    void nextdest();

    static void reflect(TypeBuilder<CarDetection>& t);

protected:
    void complete(GameObject& other) override;

private:
    Ref<GameObject> truckwheelcollider;  // the truck's "Wheel Colliders", found by the set-up
};

}  // namespace mb
