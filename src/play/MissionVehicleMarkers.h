#pragma once
// A marker over every vehicle the mission wants (MissionGoal's wanted vehicles: the ones its open
// zones name), so that a mission car never looks like a traffic car: a copy of `marker` floats
// `clearance` metres above the vehicle's body while the vehicle is shown and nobody drives it.
// Copies are made when first needed and kept for reuse; a vehicle that is no longer wanted (parked,
// collected, driven) loses its marker. Traffic is never wanted, so it never carries one. The copies
// are top-level objects named after the template, numbered: "Mission Vehicle Marker 1", ...

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class MissionGoal;

class MissionVehicleMarkers : public Component {
public:
    static constexpr int kExecutionOrder = 100;  // after the vehicles have moved in the frame

    Ref<MissionGoal> mission;
    Ref<GameObject> marker;  // the template (usually inactive in the scene)
    float clearance = 1.2f;  // metres above the top of the vehicle's body

    // The vehicle a copy is over now, for each copy made (none: the copy is hidden).
    struct Shown {
        Ref<GameObject> vehicle;
        Ref<GameObject> copy;
    };
    const std::vector<Shown>& shown() const { return shown_; }
    // The marker over `vehicle`, if it has one now.
    GameObject* markerOf(const GameObject& vehicle) const;

    void lateUpdate() override;
    static void reflect(TypeBuilder<MissionVehicleMarkers>& t);

private:
    std::vector<Shown> shown_;
    std::vector<GameObject*> vehicles_;  // this frame's, kept so that a frame allocates nothing
};

}  // namespace mb
