/*
 * Makes a car its own driver while enabled and passes the player's input to its vehicle controller
 * each frame.
 */
#include "play/CarFormDriver.h"

#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/DriveInput.h"

namespace mb {

void CarFormDriver::onEnable() {
    if (VehicleController* v = gameObject().getComponent<VehicleController>()) {
        v->driver = &gameObject();
        v->setInput(0.0f, 0.0f, 0.0f);
        // Time stood still before the car was hidden must not count toward the wait before
        // reverse.
        drive_ = {};
    }
}

void CarFormDriver::onDisable() {
    if (VehicleController* v = gameObject().getComponent<VehicleController>()) {
        // Leaves the brake fully on before the driver is let go.
        v->setInput(0.0f, 1.0f, 0.0f);
        v->driver.reset();
    }
}

void CarFormDriver::update() {
    if (VehicleController* v = gameObject().getComponent<VehicleController>())
        driveFromInput(*v, world().service<Input>(), drive_, world().time().deltaTime());
}

void CarFormDriver::reflect(TypeBuilder<CarFormDriver>&) {}

}  // namespace mb
