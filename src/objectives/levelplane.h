#pragma once
// The parking zone of the aircraft. Tag "Player" (the player object itself), 0.005 per physics
// step (full on the 201st); on every step inside, the aircraft's body is made kinematic and its
// flight controller switched off. At a full bar a dummy model stands in for the aircraft, the
// cut-away camera replaces every gameplay camera, one target is counted, and 7 s later
// ("nextdest") the cameras come back and the next zone goes on.

#include <vector>

#include "objectives/WaitBarZone.h"
#include "platform/Physics.h"

namespace mb {

class levelplane : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.005f;
    static constexpr float kNextDelay = 7.0f;

    Ref<GameObject> parkingmesh;
    Ref<GameObject> mainvehicle;
    Ref<GameObject> dummycam;
    Ref<GameObject> nextpoint;      // optional
    Ref<GameObject> dummyvehicle;
    std::vector<Ref<GameObject>> maincam;
    Ref<Rigidbody> car;             // found by the set-up on mainvehicle

    levelplane() : WaitBarZone("Player", kIncrement) {}

    void start() override;
    void nextdest();

    static void reflect(TypeBuilder<levelplane>& t);

protected:
    bool lock() override;
    void complete(GameObject& other) override;
};

}  // namespace mb
