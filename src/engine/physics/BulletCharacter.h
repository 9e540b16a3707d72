#pragma once
// Walking: moves a CharacterMotor's upright capsule by sweeps through the Bullet world.
//
// Each step: turn; get out of anything the capsule overlaps; rise by the step offset (when on the
// ground) and by a jump; move along the input, sliding along what it meets (surfaces steeper
// than the slope limit are walls); go down again by the rise, the fall and, when it walked on the
// ground, the step offset more, so that it follows slopes and steps down. Ground is a surface no
// steeper than the slope limit under the capsule.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletRecords.h"
#include "platform/CharacterMotor.h"

namespace mb::bullet {

struct CharacterState {
    bool grounded = false;
    float verticalSpeed = 0.0f;
    bool warned = false;  // the missing capsule was logged
};

// Moves the character one step: writes its object's position and rotation. False when the body
// has no upright capsule collider to move.
bool moveCharacter(btCollisionWorld& world, BodyRecord& body, CharacterMotor& motor, CharacterState& state,
                   float gravityY, float dt);

}  // namespace mb::bullet
