#pragma once
// A collection zone. Tag "player", 0.015 per physics step (full on the 67th), no lock, no set-up.
// At a full bar the whole vehicle (the root object of the collider that filled the bar) is hidden,
// moved under the zone and laid at its origin; of the zone's dummy models the ones named exactly
// like the vehicle are shown and all others hidden; one target is counted. The zone's first child
// is its visible marker.

#include <vector>

#include "objectives/WaitBarZone.h"

namespace mb {

class CarDetection1 : public WaitBarZone {
public:
    static constexpr float kIncrement = 0.015f;

    std::vector<Ref<GameObject>> dummyvehicles;  // each named like the vehicle it stands for

    CarDetection1() : WaitBarZone("player", kIncrement) {}

    static void reflect(TypeBuilder<CarDetection1>& t);

protected:
    void complete(GameObject& other) override;

private:
    GameObject* marker();
    GameObject* vehicleOf(GameObject& part);
};

}  // namespace mb
