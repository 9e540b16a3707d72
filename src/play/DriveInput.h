#pragma once
// How the player's input drives a vehicle: the move axis up is the throttle, down brakes while
// the vehicle still rolls forward and reverses once it has (nearly) stopped (and up, rolling
// backwards, brakes likewise before it drives forward), sideways steers;
// the jump action (Space, pad A) is the hand brake. The reset action (R, pad Back) sets an
// upturned or stuck vehicle (slower than 2 m/s) back on its wheels.

namespace mb {

class Input;
class VehicleController;

void driveFromInput(VehicleController& vehicle, const Input& input);

}  // namespace mb
