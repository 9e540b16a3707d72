/*
 * Works on two vehicle references: truck, which the optional selection only shows, and
 * mainvehicle, whose body is locked. start() finds that body, entered() schedules wait(), lock()
 * freezes it, and complete() swaps in the dummy model and schedules nextdest(). Both delayed calls
 * go by the names registered in reflect(), so the strings must match.
 */
#include "objectives/level2.h"

#include "objectives/truckselected.h"
#include "platform/World.h"

namespace mb {

void level2::start() {
    // The selection is optional here: without the component the set-up goes straight on to
    // mainvehicle, but a stored number with no entry ends it, leaving car as it was.
    if (truckselected* choice = gameObject().getComponent<truckselected>()) {
        const Ref<GameObject>* selected = choice->selected(world().prefs());
        if (!selected) {
            world().log().error("level2 on \"" + gameObject().name() + "\": truckselected.trucks has no entry for the stored \"Gun\"");
            return;
        }
        truck = *selected;
        if (!show(truck)) return;
    }
    if (!show(mainvehicle)) return;
    if (Rigidbody* own = mainvehicle->getComponent<Rigidbody>()) car = own;
}

bool level2::entered() {
    if (!mainvehicle) return false;
    // The delayed lock is scheduled only when a body can be found; the enter is accepted either
    // way.
    if (bodyOf(*mainvehicle)) invoke("wait", kWaitDelay);
    return true;
}

// Checks mainvehicle again because a second has passed since it was scheduled. The body on the
// vehicle itself and the one bodyOf() finds may be the same, in which case the second call just
// repeats the setting.
void level2::wait() {
    if (!mainvehicle) return;
    if (Rigidbody* own = mainvehicle->getComponent<Rigidbody>()) own->setKinematic(true);
    if (Rigidbody* found = bodyOf(*mainvehicle)) found->setKinematic(true);
}

bool level2::lock() {
    if (!car) return false;
    car->setKinematic(true);
    return true;
}

void level2::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!hide(mainvehicle)) return;
    if (!show(dummyvehicle)) return;
    if (!show(dummycam)) return;
    if (!hide(maincam)) return;
    if (!reportTarget()) return;
    invoke("nextdest", kNextDelay);
}

void level2::nextdest() {
    if (!hideAll(extra_disable)) return;
    if (!show(maincam)) return;
    if (!hide(dummycam)) return;
    if (nextpoint) show(nextpoint);
}

void level2::reflect(TypeBuilder<level2>& t) {
    reflectWaitbar(t);
    t.field("parkingmesh", &level2::parkingmesh)
        .field("mainvehicle", &level2::mainvehicle)
        .field("dummycam", &level2::dummycam)
        .field("maincam", &level2::maincam)
        .field("truck", &level2::truck)
        .field("dummyvehicle", &level2::dummyvehicle)
        .field("nextpoint", &level2::nextpoint)
        .field("extra_disable", &level2::extra_disable)
        .field("car", &level2::car)
        .op("wait", &level2::wait)
        .op("nextdest", &level2::nextdest);
}

}  // namespace mb
