#pragma once
// How the player's input drives a vehicle: the move axis up is the throttle; down brakes while
// the vehicle still rolls forward and reverses once it has stood still (under 0.3 m/s) for 0.4 s
// with the axis held down, so that a press of S to stop in a bay stops rather than backs out
// again (up, rolling backwards, brakes likewise before it drives forward); sideways steers; the
// jump action (Space, pad A) is the hand brake. The reset action (R, pad Back) sets an
// upturned or stuck vehicle (slower than 2 m/s) back on its wheels.

namespace mb {

class Input;
class VehicleController;

// What the driver remembers from frame to frame: how long the axis has been held down at a standstill.
struct DriveState {
    float stoodFor = 0.0f;
};

void driveFromInput(VehicleController& vehicle, const Input& input, DriveState& state, float dt);

}  // namespace mb
