#pragma once
// A quick parking zone with a dummy model. Tag "player", 0.015 per physics step (full on the
// 67th), no lock. At a full bar the dummy model stands in for the vehicle, whose local pose is
// reset, one target is counted and the next zone goes on in the same step. No set-up, no delay.

#include "objectives/WaitBarZone.h"

namespace mb {

class CarDetection2 : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.015f;

    Ref<GameObject> nextpoint;  // optional
    Ref<GameObject> parkingmesh;
    Ref<GameObject> dummyvehicle;
    Ref<GameObject> mainvehicle;

    CarDetection2() : WaitBarZone("player", kIncrement) {}

    static void reflect(TypeBuilder<CarDetection2>& t);

protected:
    void complete(GameObject& other) override;
};

}  // namespace mb
