/*
 * Sets up the chosen vehicle, then reacts to the wait bar kept by the base class. start() fills
 * mainvehicle, car and arrow; lock() needs car, and complete() needs mainvehicle and hands over to
 * nextdest() through a delayed call by name. Each step runs only if the one before it succeeded.
 */
#include "objectives/level1.h"

#include "objectives/truckselected.h"
#include "platform/World.h"

namespace mb {

void level1::start() {
    truckselected* choice = gameObject().getComponent<truckselected>();
    if (!choice) {
        world().log().error("level1 on \"" + gameObject().name() + "\": no truckselected on its object");
        return;
    }
    const Ref<GameObject>* vehicle = choice->selected(world().prefs());
    // A null pointer means the stored number is outside the list; an entry that exists but refers
    // to nothing is left to show().
    if (!vehicle) {
        world().log().error("level1 on \"" + gameObject().name() + "\": truckselected.trucks has no entry for the stored \"Gun\"");
        return;
    }
    mainvehicle = *vehicle;
    if (!show(mainvehicle)) return;
    if (Rigidbody* body = bodyOf(*mainvehicle)) car = body;
    arrow = world().findWithTag("arrow");
}

bool level1::lock() {
    if (!car) return false;
    car->setKinematic(true);
    return true;
}

void level1::complete(GameObject&) {
    if (!closeZone(parkingmesh.get())) return;
    if (!hide(arrow)) return;
    if (!show(dummycam)) return;
    if (!hide(maincam)) return;
    if (!mainvehicle) return;
    mainvehicle->setStatic(true);
    if (!reportTarget()) return;
    invoke("nextdest", kNextDelay);
}

// nextpoint is tested before the vehicle is hidden, so in a level with no further zone the parked
// vehicle stays in view.
void level1::nextdest() {
    if (!hide(dummycam)) return;
    if (!show(maincam)) return;
    if (!nextpoint) return;
    if (!hide(mainvehicle)) return;
    show(nextpoint);
}

void level1::reflect(TypeBuilder<level1>& t) {
    reflectWaitbar(t);
    t.field("parkingmesh", &level1::parkingmesh)
        .field("mainvehicle", &level1::mainvehicle)
        .field("dummycam", &level1::dummycam)
        .field("maincam", &level1::maincam)
        .field("nextpoint", &level1::nextpoint)
        .field("car", &level1::car)
        .field("arrow", &level1::arrow)
        .op("nextdest", &level1::nextdest);
}

}  // namespace mb
