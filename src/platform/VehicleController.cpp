/*
 * Stores the driver's input in a bounded form and registers the settings of vehicle and wheels for
 * reflection. No forces are computed here: input is kept until the next setInput(), and measured
 * values such as speed are not registered.
 */
#include "platform/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

bool VehicleController::hasDriver() const { return driver.present(); }

void VehicleController::setInput(float throttle, float brake, float steer) {
    // Clamping alone would let NaN through, because its comparisons are all false. An infinite
    // value also becomes 0 here, not full throttle or full lock.
    if (!std::isfinite(throttle)) throttle = 0.0f;
    if (!std::isfinite(brake)) brake = 0.0f;
    if (!std::isfinite(steer)) steer = 0.0f;
    // Throttle keeps its sign for reversing while brake has none: a throttle of 1.7 becomes 1, and
    // a brake of -0.2 becomes 0.
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
}

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
    t.field("motorForce", &VehicleController::motorForce)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("coastDeceleration", &VehicleController::coastDeceleration)
        .field("steerAtTopSpeed", &VehicleController::steerAtTopSpeed)
        .field("motorPower", &VehicleController::motorPower)
        .field("maxCornering", &VehicleController::maxCornering)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("driver", &VehicleController::driver);
}

void VehicleWheel::reflect(TypeBuilder<VehicleWheel>& t) {
    t.field("radius", &VehicleWheel::radius)
        .field("suspensionDistance", &VehicleWheel::suspensionDistance)
        .field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
        .field("suspensionDamping", &VehicleWheel::suspensionDamping)
        .field("grip", &VehicleWheel::grip)
        .field("steers", &VehicleWheel::steers)
        .field("driven", &VehicleWheel::driven);
}

}  // namespace mb
