#include "objectives/CarDetection1.h"

#include "platform/World.h"

namespace mb {

GameObject* CarDetection1::marker() {
    return transform().childCount() > 0 ? &transform().child(0)->gameObject() : nullptr;
}

// The topmost ancestor of `part` (the part itself when it has no parent). When the zone sits in
// the same hierarchy, the vehicle is the topmost ancestor that does not hold the zone: collecting
// the zone's own ancestors would hide the zone and its mission with the vehicle.
GameObject* CarDetection1::vehicleOf(GameObject& part) {
    Transform* vehicle = nullptr;
    for (Transform* t = &part.transform(); t; t = t->parent())
        if (!transform().isChildOf(*t)) vehicle = t;
    return vehicle ? &vehicle->gameObject() : nullptr;
}

void CarDetection1::complete(GameObject& other) {
    if (!closeZone(marker())) return;
    GameObject* vehicle = vehicleOf(other);
    if (!vehicle) {
        world().log().error("CarDetection1 on \"" + gameObject().name() + "\": \"" + other.name() +
                            "\" holds the zone itself and can't be collected");
        return;
    }
    vehicle->setActive(false);
    vehicle->transform().setParent(&transform(), true);
    for (const Ref<GameObject>& dummy : dummyvehicles) {
        if (!dummy) return;
        dummy->setActive(dummy->name() == vehicle->name());
    }
    resetLocalPose(vehicle);
    reportTarget();
}

void CarDetection1::reflect(TypeBuilder<CarDetection1>& t) {
    reflectWaitbar(t);
    t.field("dummyvehicles", &CarDetection1::dummyvehicles);
}

}  // namespace mb
