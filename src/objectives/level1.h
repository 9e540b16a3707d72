#pragma once
// A parking zone for the selected player variant's vehicle. Tag "player", 0.005 per physics step
// (full on the 201st), the vehicle's body made kinematic on every step inside. At a full bar the
// vehicle is left parked (static) and shown from the cut-away camera, the guide arrow goes, one
// target is counted, and 7 s later ("nextdest") the cameras come back and the next zone goes on.

#include "objectives/WaitBarZone.h"
#include "platform/Physics.h"

namespace mb {

class level1 : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.005f;
    static constexpr float kNextDelay = 7.0f;

    Ref<GameObject> parkingmesh;
    Ref<GameObject> mainvehicle;  // replaced by the set-up with truckselected's entry for "Gun"
    Ref<GameObject> dummycam;
    Ref<GameObject> maincam;
    Ref<GameObject> nextpoint;    // optional
    Ref<Rigidbody> car;           // found by the set-up on mainvehicle
    Ref<GameObject> arrow;        // found by the set-up: the active object tagged "arrow"

    level1() : WaitBarZone("player", kIncrement) {}

    void start() override;
    void nextdest();

    static void reflect(TypeBuilder<level1>& t);

protected:
    bool lock() override;
    void complete(GameObject& other) override;
};

}  // namespace mb
