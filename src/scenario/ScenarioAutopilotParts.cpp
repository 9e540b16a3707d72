/*
 * Decides which colliders a mover may disregard when it looks for a way, and finds the vehicle
 * behind the car form.
 */
#include "scenario/ScenarioAutopilotParts.h"

#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/CarFormDriver.h"

namespace mb {

bool partOf(const Collider& c, const GameObject* o) {
    return o && (&c.gameObject() == o || c.transform().isChildOf(o->transform()));
}

std::function<bool(const Collider&)> ignoring(const GameObject* mover, const GameObject* goal) {
    return [mover, goal](const Collider& c) {
        if (partOf(c, mover) || partOf(c, goal)) return true;
        const Rigidbody* body = c.attachedRigidbody();
        // Only a non-kinematic body counts as moving; a collider without a body stays an obstacle
        // unless it belongs to mover or goal.
        return body && !body->isKinematic();
    };
}

VehicleController* carFormVehicle(World& world) {
    for (CarFormDriver* form : world.findAll<CarFormDriver>())
        if (VehicleController* v = form->gameObject().getComponent<VehicleController>()) return v;
    return nullptr;
}

}  // namespace mb
