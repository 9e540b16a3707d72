#pragma once
// Walking the robot by the move axis, relative to the view: pushing the stick (or W) walks towards
// where the camera looks, and the robot turns to face the way it goes. The jump action jumps.
// Feeds the CharacterMotor on the same object.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class FollowCamera;

class PlayerWalker : public Component {
public:
    Ref<FollowCamera> camera;  // the view the input is relative to; absent: the robot's own heading
    float turnAngle = 35.0f;   // degrees off the wanted way at which the robot turns at full speed

    void update() override;
    void onDisable() override;
    static void reflect(TypeBuilder<PlayerWalker>& t);
};

}  // namespace mb
