#include "play/WheelModel.h"

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"

namespace mb {

void WheelModel::start() { rest_ = transform().localRotation(); }

void WheelModel::lateUpdate() {
    VehicleWheel* w = wheel.get();
    if (!w) return;
    float steerDegrees = 0.0f;
    if (w->steers)
        if (VehicleController* v = w->gameObject().getComponentInParent<VehicleController>())
            steerDegrees = v->steerAngle();
    // Steering turns the wheel about the vehicle's up axis; the spin turns it about its own axle,
    // which for the laid-down cylinder is its own y.
    transform().setLocalRotation(Quat::euler(0.0f, steerDegrees, 0.0f) * rest_ * Quat::euler(0.0f, w->spin(), 0.0f));
}

void WheelModel::reflect(TypeBuilder<WheelModel>& t) { t.field("wheel", &WheelModel::wheel); }

}  // namespace mb
