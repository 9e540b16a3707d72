/*
 * Runs the same sequence of set-up, lock, completion and delayed hand-over as the other parking
 * zones, but with a list of gameplay cameras and a flight controller to stop. car, found in
 * start(), is what lock() works from.
 */
#include "objectives/levelplane.h"

#include "platform/FlightController.h"

namespace mb {

void levelplane::start() {
    if (!show(mainvehicle)) return;
    if (Rigidbody* body = bodyOf(*mainvehicle)) car = body;
}

bool levelplane::lock() {
    if (!car) return false;
    // The body is frozen before the controller is looked up, so it stops even when the lock then
    // reports failure for want of a controller.
    car->setKinematic(true);
    FlightController* flight = car->gameObject().getComponent<FlightController>();
    if (!flight) return false;
    flight->setEnabled(false);
    return true;
}

void levelplane::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!hide(mainvehicle)) return;
    if (!show(dummyvehicle)) return;
    if (!show(dummycam)) return;
    if (!hideAll(maincam)) return;
    mainvehicle->setStatic(true);
    if (!reportTarget()) return;
    invoke("nextdest", kNextDelay);
}

void levelplane::nextdest() {
    if (!hide(dummycam)) return;
    if (!showAll(maincam)) return;
    // With no next zone the sequence ends here, with the gameplay cameras already back on.
    if (!nextpoint) return;
    if (!hide(mainvehicle)) return;
    show(nextpoint);
}

void levelplane::reflect(TypeBuilder<levelplane>& t) {
    reflectWaitbar(t);
    t.field("parkingmesh", &levelplane::parkingmesh)
        .field("mainvehicle", &levelplane::mainvehicle)
        .field("dummycam", &levelplane::dummycam)
        .field("nextpoint", &levelplane::nextpoint)
        .field("dummyvehicle", &levelplane::dummyvehicle)
        .field("maincam", &levelplane::maincam)
        .field("car", &levelplane::car)
        .op("nextdest", &levelplane::nextdest);
}

}  // namespace mb
