/*
 * Cleans the movement input before storing it and registers the tunable fields by name.
 */
#include "platform/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/Reflection.h"

namespace mb {

void CharacterMotor::setInput(float forward, float right, float turn) {
    // Tested first because std::clamp lets a NaN through; an infinite value becomes 0 too, not 1.
    if (!std::isfinite(forward)) forward = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;
    if (!std::isfinite(turn)) turn = 0.0f;
    forward = std::clamp(forward, -1.0f, 1.0f);
    right = std::clamp(right, -1.0f, 1.0f);
    float len = std::sqrt(forward * forward + right * right);
    // Input (1, 1) has length 1.41 and becomes about (0.71, 0.71), so diagonals are no faster;
    // shorter input keeps its length.
    if (len > 1.0f) {
        forward /= len;
        right /= len;
    }
    forward_ = forward;
    right_ = right;
    turn_ = std::clamp(turn, -1.0f, 1.0f);
}

void CharacterMotor::reflect(TypeBuilder<CharacterMotor>& t) {
    t.field("speed", &CharacterMotor::speed)
        .field("turnSpeed", &CharacterMotor::turnSpeed)
        .field("jumpSpeed", &CharacterMotor::jumpSpeed)
        .field("stepOffset", &CharacterMotor::stepOffset)
        .field("slopeLimit", &CharacterMotor::slopeLimit)
        .field("pushMass", &CharacterMotor::pushMass);
}

}  // namespace mb
