/*
 * Moves a truck between two states: drivable, set in start(), and parked for loading, set in
 * nextdest(). complete() sits between them, placing the truck and scheduling the second change by
 * name. The wheel object found in start() is kept for nextdest(), so the set-up has to run first.
 */
#include "objectives/truckDetection.h"

#include "objectives/TruckParts.h"
#include "platform/World.h"

namespace mb {

void truckDetection::start() {
    GameObject* truck = mainvehicle.get();
    if (!truck) return;
    // Switching off and on again leaves the truck active whatever its state was, and takes an
    // already active one through a deactivation first.
    truck->setActive(false);
    truck->setActive(true);
    if (!hide(ramp1)) return;
    VehicleController* drive = truckparts::controller(*truck);
    if (!drive) return;
    drive->setEnabled(true);
    truckwheelcollider = truckparts::wheels(*truck);
    if (!show(truckwheelcollider)) return;
    Rigidbody* body = truckparts::body(*truck);
    if (!body) return;
    body->setKinematic(false);
}

void truckDetection::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!show(dummycam)) return;
    if (!mainvehicle) return;
    Transform& truck = mainvehicle->transform();
    const Transform& spot = transform();
    // Local values are copied, not world ones, so the truck lands exactly on the spot only if both
    // have the same parent or parents with equal transforms.
    truck.setLocalPosition(spot.localPosition());
    truck.setLocalRotation(spot.localRotation());
    truck.setLocalScale(spot.localScale());
    if (!reportTarget()) return;
    invoke("nextdest", kNextDelay);
}

void truckDetection::nextdest() {
    if (!hide(dummycam)) return;
    // Without a next zone nothing below runs: the truck keeps its drive and is not made kinematic
    // here.
    if (!nextpoint) return;
    GameObject* truck = mainvehicle.get();
    if (!truck) return;
    Rigidbody* body = truckparts::body(*truck);
    if (!body) return;
    body->setKinematic(true);
    if (!show(ramp1)) return;
    // Iterates over a local copy of the child list; there is no early exit, so every direct child
    // with the exact name is hidden.
    const std::vector<Transform*> children = truck->transform().children();
    for (Transform* child : children) {
        if (child->gameObject().name() != "carp") continue;
        child->gameObject().setActive(false);
        world().log().info("Child found. Mame: " + child->gameObject().name());
    }
    VehicleController* drive = truckparts::controller(*truck);
    if (!drive) return;
    drive->setEnabled(false);
    if (!show(truckwheelcollider)) return;
    show(nextpoint);
}

void truckDetection::reflect(TypeBuilder<truckDetection>& t) {
    reflectWaitbar(t);
    t.field("nextpoint", &truckDetection::nextpoint)
        .field("parkingmesh", &truckDetection::parkingmesh)
        .field("mainvehicle", &truckDetection::mainvehicle)
        .field("dummycam", &truckDetection::dummycam)
        .field("ramp1", &truckDetection::ramp1)
        .op("nextdest", &truckDetection::nextdest);
}

}  // namespace mb
