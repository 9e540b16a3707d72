#pragma once
// A parking zone whose vehicle is replaced by a dummy model. Tag "player", 0.005 per physics step
// (full on the 201st), the vehicle's body made kinematic on every step inside and once more 1 s
// after each accepted enter ("wait"). At a full bar the dummy model stands in for the vehicle, the
// cut-away camera shows it and one target is counted; 7 s later ("nextdest") the objects of
// extra_disable go, the cameras come back and the next zone goes on. A truckselected on the zone
// also shows the selected player variant's vehicle.

#include <vector>

#include "objectives/WaitBarZone.h"
#include "platform/Physics.h"

namespace mb {

class level2 : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.005f;
    static constexpr float kNextDelay = 7.0f;
    static constexpr float kWaitDelay = 1.0f;

    Ref<GameObject> parkingmesh;
    Ref<GameObject> mainvehicle;
    Ref<GameObject> dummycam;
    Ref<GameObject> maincam;
    Ref<GameObject> truck;         // set by the set-up from truckselected, when the zone has one
    Ref<GameObject> dummyvehicle;
    Ref<GameObject> nextpoint;     // optional
    std::vector<Ref<GameObject>> extra_disable;
    Ref<Rigidbody> car;            // mainvehicle's own body, found by the set-up

    level2() : WaitBarZone("player", kIncrement) {}

    void start() override;
    void wait();
    void nextdest();

    static void reflect(TypeBuilder<level2>& t);

protected:
    bool entered() override;
    bool lock() override;
    void complete(GameObject& other) override;
};

}  // namespace mb
