#include "play/DriveInput.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/VehicleController.h"
#include "play/Placement.h"

namespace mb {

namespace {
constexpr float kChangeBelow = 0.3f;  // m/s; slower than this, the move axis may change the way it goes
constexpr float kReverseAfter = 0.4f;  // seconds held down at a standstill before reverse comes on
constexpr float kStuckBelow = 2.0f;    // m/s; slower than this, a vehicle may be reset
}

void driveFromInput(VehicleController& v, const Input& input, DriveState& state, float dt) {
    Axis2 move = input.move();
    float throttle = move.y, brake = 0.0f;
    // Against the way it rolls, the axis brakes until the vehicle has (nearly) stopped; only then
    // does it drive the other way (backwards only after a moment at a standstill), so that lining
    // up in a bay does not become overshoot, reverse, overshoot.
    bool standing = std::fabs(v.speed()) <= kChangeBelow;
    bool pullingBack = move.y < 0.0f && v.speed() > -kChangeBelow;
    state.stoodFor = pullingBack && standing ? state.stoodFor + dt : 0.0f;
    if ((pullingBack && (!standing || state.stoodFor < kReverseAfter)) || (move.y > 0.0f && v.speed() < -kChangeBelow)) {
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
