#include "play/DriveInput.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/VehicleController.h"
#include "play/Placement.h"

namespace mb {

namespace {
constexpr float kReverseBelow = 1.0f;  // m/s forward; slower than this, pulling back reverses
constexpr float kStuckBelow = 2.0f;    // m/s; slower than this, a vehicle may be reset
}

void driveFromInput(VehicleController& v, const Input& input) {
    Axis2 move = input.move();
    float throttle = move.y, brake = 0.0f;
    if (move.y < 0.0f && v.speed() > kReverseBelow) {
        throttle = 0.0f;
        brake = -move.y;
    }
    if (input.held(Action::Jump)) {
        throttle = 0.0f;
        brake = 1.0f;
    }
    v.setInput(throttle, brake, move.x);
    if (input.pressed(Action::Reset) && (!isUpright(v.gameObject()) || std::fabs(v.speed()) < kStuckBelow))
        setUpright(v.gameObject());
}

}  // namespace mb
