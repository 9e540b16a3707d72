/*
 * Adds up parking time in the wait bar itself: `fixedUpdate` reads the bar's fill, moves it up or
 * down and writes it back, so progress has no other store here. `vehicleInside` supplies the
 * position test, and the speed test is added on top. The step that finds the bar full sets
 * `done_`, which ends the work of later steps, and then sets off whichever completion effects are
 * assigned.
 */
#include "play/ParkingSpot.h"

#include <cmath>

#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/PlayMessages.h"

namespace mb {

bool ParkingSpot::vehicleInside() const {
    GameObject* v = vehicle.get();
    if (!v || !v->activeInHierarchy()) return false;
    // In local space a turned spot needs no special case: with `size.x` at 4, x from -2 to 2
    // passes, edges included.
    Vec3 p = transform().inverseTransformPoint(v->transform().position());
    return std::fabs(p.x) <= 0.5f * size.x && std::fabs(p.y) <= 0.5f * size.y && std::fabs(p.z) <= 0.5f * size.z;
}

void ParkingSpot::fixedUpdate() {
    Image* bar = waitbar.get();
    if (done_ || !bar) return;
    bool standing = vehicleInside();
    if (standing) {
        // `vehicle` needs no null check here, because `vehicleInside` returns true just when it
        // resolves.
        Rigidbody* body = vehicle->getComponent<Rigidbody>();
        if (body && body->velocity().length() > maxSpeed) standing = false;
    }
    // Emptying runs four times as fast as filling: at 0.005 a step an empty bar needs about 200
    // steps, and a half-full one drains in about 25.
    bar->setFillAmount(bar->fillAmount() + (standing ? fillPerStep : -4.0f * fillPerStep));
    if (bar->fillAmount() < 1.0f) return;
    done_ = true;
    if (MeshRenderer* m = marker.get(); m && doneMaterial) m->setMaterial(doneMaterial);
    if (Text* t = title.get()) t->setText(doneText);
    if (AudioSource* s = gameObject().getComponent<AudioSource>(); s && chime) s->playOneShot(chime);
    if (PlayMessages* m = PlayMessages::in(world())) m->show(doneText, 4.0f);
    if (GameObject* next = nextStep.get()) next->setActive(true);
    world().log().info("playground: the truck is parked");
}

void ParkingSpot::reflect(TypeBuilder<ParkingSpot>& t) {
    t.field("vehicle", &ParkingSpot::vehicle)
        .field("waitbar", &ParkingSpot::waitbar)
        .field("marker", &ParkingSpot::marker)
        .field("doneMaterial", &ParkingSpot::doneMaterial)
        .field("size", &ParkingSpot::size)
        .field("fillPerStep", &ParkingSpot::fillPerStep)
        .field("maxSpeed", &ParkingSpot::maxSpeed)
        .field("title", &ParkingSpot::title)
        .field("doneText", &ParkingSpot::doneText)
        .field("chime", &ParkingSpot::chime)
        .field("nextStep", &ParkingSpot::nextStep);
}

}  // namespace mb
