#include "play/DriveInput.h"

#include "platform/Input.h"
#include "platform/VehicleController.h"

namespace mb {

namespace {
constexpr float kReverseBelow = 1.0f;  // m/s forward; slower than this, pulling back reverses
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
}

}  // namespace mb
