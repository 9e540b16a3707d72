#pragma once
// Walking the robot or the beast by the move axis, relative to the view: pushing the stick (or W)
// walks towards where the camera looks, and the character turns to face the way it goes. Pulling
// back (S) walks backwards along the view: the character faces the way the camera looks (it
// already does, unless the player walked off to a side) and steps back towards the camera,
// sideways input sidesteps, and the camera does not turn. The run action (Shift, the left stick's
// button) runs at `runFactor` times the walking speed; the jump action jumps.
// Feeds the CharacterMotor on the same object; its `speed` is the walking speed.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class FollowCamera;

class PlayerWalker : public Component {
public:
    Ref<FollowCamera> camera;  // the view the input is relative to; absent: the robot's own heading
    float turnAngle = 35.0f;   // degrees off the wanted way at which the robot turns at full speed
    float runFactor = 1.8f;    // running speed over walking speed
    float backFactor = 0.6f;   // walking backwards, over walking speed

    bool running() const { return running_; }

    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(TypeBuilder<PlayerWalker>& t);

private:
    float walkSpeed_ = -1.0f;  // the motor's speed as the data set it
    bool running_ = false;
};

}  // namespace mb
