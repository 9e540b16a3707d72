/*
 * Finishes a parking zone in a single call, with nothing scheduled for later. The order matters:
 * the next zone is shown only after the swap and the count have succeeded, so a missing link or
 * level manager stops the chain here.
 */
#include "objectives/CarDetection2.h"

namespace mb {

void CarDetection2::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!hide(mainvehicle)) return;
    if (!show(dummyvehicle)) return;
    resetLocalPose(mainvehicle);
    if (!reportTarget()) return;
    if (nextpoint) show(nextpoint);
}

void CarDetection2::reflect(TypeBuilder<CarDetection2>& t) {
    reflectWaitbar(t);
    t.field("nextpoint", &CarDetection2::nextpoint)
        .field("parkingmesh", &CarDetection2::parkingmesh)
        .field("dummyvehicle", &CarDetection2::dummyvehicle)
        .field("mainvehicle", &CarDetection2::mainvehicle);
}

}  // namespace mb
