/*
 * Index alone decides which camera object is active; show applies it to the whole list, and start,
 * AddCamera and NextCamera go through show after a change.
 */
#include "kit/FlightView.h"

#include "kit/PlayerController.h"

#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

void FlightView::AddCamera(GameObject* camera) {
    if (!camera) return;
    Cameras.push_back(camera);
    // Before start the camera is only stored, because start calls show itself.
    if (started()) show();
}

GameObject* FlightView::current() const {
    // Index is a reflected field and may not fit the list, so it is checked before use.
    if (Index < 0 || Index >= static_cast<std::int32_t>(Cameras.size())) return nullptr;
    return Cameras[static_cast<std::size_t>(Index)].get();
}

void FlightView::NextCamera() {
    if (Cameras.empty()) return;
    // With three cameras, index 2 goes on to 0.
    Index = (Index + 1) % static_cast<std::int32_t>(Cameras.size());
    show();
}

void FlightView::start() { show(); }

void FlightView::update() {
    if (world().time().timeScale() <= 0.0f) return;  // not behind a pause panel
    // Only in flight: on foot the key would swap the walker's camera for a parked aircraft's.
    if (world().service<Input>().pressed(Action::NextCamera) && PlayerController::flying(world())) NextCamera();
}

void FlightView::show() {
    // Empty handles are skipped but keep their place in the count.
    for (std::size_t i = 0; i < Cameras.size(); ++i)
        if (GameObject* c = Cameras[i].get()) c->setActive(static_cast<std::int32_t>(i) == Index);
}

void FlightView::reflect(TypeBuilder<FlightView>& t) {
    t.field("Cameras", &FlightView::Cameras)
        .field("Index", &FlightView::Index)
        .op("NextCamera", &FlightView::NextCamera);
}

}  // namespace mb
