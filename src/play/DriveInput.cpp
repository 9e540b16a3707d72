#include "play/DriveInput.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/VehicleController.h"
#include "play/Placement.h"

namespace mb {

namespace {
constexpr float kChangeBelow = 0.3f;  // m/s; slower than this, the move axis may change the way it goes
constexpr float kStuckBelow = 2.0f;    // m/s; slower than this, a vehicle may be reset
}

void driveFromInput(VehicleController& v, const Input& input) {
    Axis2 move = input.move();
    float throttle = move.y, brake = 0.0f;
    // Against the way it rolls, the axis brakes until the vehicle has (nearly) stopped; only then
    // does it drive the other way, so that lining up in a bay does not overshoot backwards.
    if ((move.y < 0.0f && v.speed() > kChangeBelow) || (move.y > 0.0f && v.speed() < -kChangeBelow)) {
        throttle = 0.0f;
        brake = std::fabs(move.y);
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
