/*
 * Runs a loading spot in three stages: start() prepares car and truck, complete() swaps the car
 * for its dummy, and nextdest() hands over to the next zone after a delay. The stages share only
 * the linked objects, and a missing required link ends the stage at that point with its earlier
 * steps kept.
 */
#include "objectives/CarDetection.h"

#include "objectives/TruckParts.h"

namespace mb {

void CarDetection::start() {
    if (!show(mainvehicle)) return;
    GameObject* carrier = truck.get();
    if (!carrier) return;
    carrier->setActive(true);
    Rigidbody* body = truckparts::body(*carrier);
    if (!body) return;
    body->setKinematic(true);
    VehicleController* drive = truckparts::controller(*carrier);
    if (!drive) return;
    drive->setEnabled(false);
    truckwheelcollider = truckparts::wheels(*carrier);
    hide(truckwheelcollider);
}

void CarDetection::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!hide(mainvehicle)) return;
    if (!show(dummyvehicle)) return;
    if (!show(dummycam)) return;
    resetLocalPose(mainvehicle);
    // The delayed call is scheduled only once the target has been counted; without a level manager
    // the next zone isn't started from here.
    if (!reportTarget()) return;
    invoke("nextdest", kNextDelay);
}

void CarDetection::nextdest() {
    if (!hide(dummycam)) return;
    if (!hideAll(extra_disable)) return;
    if (GameObject* carrier = truck.get()) transform().setParent(&carrier->transform(), true);
    // Tested first because this link is optional: without it the dummy's pose is still reset.
    if (nextpoint) show(nextpoint);
    resetLocalPose(dummyvehicle);
}

void CarDetection::reflect(TypeBuilder<CarDetection>& t) {
    reflectWaitbar(t);
    t.field("nextpoint", &CarDetection::nextpoint)
        .field("parkingmesh", &CarDetection::parkingmesh)
        .field("dummyvehicle", &CarDetection::dummyvehicle)
        .field("mainvehicle", &CarDetection::mainvehicle)
        .field("dummycam", &CarDetection::dummycam)
        .field("truck", &CarDetection::truck)
        .field("extra_disable", &CarDetection::extra_disable)
        .op("nextdest", &CarDetection::nextdest);
}

}  // namespace mb
