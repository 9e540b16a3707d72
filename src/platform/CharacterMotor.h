#pragma once
// Walking for the robot and the beast: moves an upright capsule through the world.
//
//   robot      Rigidbody, CapsuleCollider (upright: direction 1), CharacterMotor
//
// While the motor is enabled it moves its object's body itself, as a kinematic body, whatever the
// body's own kinematic flag says; disabled, the body is simulated as its flags say. Each physics
// step the motor turns the object about the world's up axis, moves it by the input (sliding along
// walls, up and down slopes up to `slopeLimit` and steps up to `stepOffset`), lets it fall under
// the physics gravity and jumps when asked while it stands on the ground.
//
// What stops it: static colliders, kinematic bodies and dynamic bodies heavier than `pushMass`.
// Lighter dynamic bodies are pushed aside. Nothing pushes the character: a body that runs into
// it meets an immovable capsule. Triggers see the capsule like any other collider.

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class CharacterMotor : public Component {
public:
    float speed = 4.0f;        // metres per second at full input
    float turnSpeed = 180.0f;  // degrees per second at full turn
    float jumpSpeed = 5.0f;    // metres per second upwards at the jump
    float stepOffset = 0.35f;  // the highest step it walks up, metres
    float slopeLimit = 45.0f;  // the steepest ground it stands and walks on, degrees
    float pushMass = 50.0f;    // dynamic bodies up to this mass (kg) are pushed, heavier ones block

    // forward and right -1..1 in the character's own frame (the pair is cut to length 1), turn
    // -1..1 (positive turns right); values that are not numbers count as 0. Kept until changed.
    void setInput(float forward, float right, float turn);
    float forwardInput() const { return forward_; }
    float rightInput() const { return right_; }
    float turnInput() const { return turn_; }
    // Asks for a jump at the next physics step; dropped when the character is not on the ground.
    void jump() { jumpRequested_ = true; }
    bool jumpRequested() const { return jumpRequested_; }
    bool takeJump() {
        bool j = jumpRequested_;
        jumpRequested_ = false;
        return j;
    }

    // The motion at the last physics step.
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }
    void setMeasured(bool grounded, Vec3 velocity) {
        grounded_ = grounded;
        velocity_ = velocity;
    }

    static void reflect(TypeBuilder<CharacterMotor>& t);

private:
    float forward_ = 0.0f, right_ = 0.0f, turn_ = 0.0f;
    bool jumpRequested_ = false;
    bool grounded_ = false;
    Vec3 velocity_;
};

}  // namespace mb
