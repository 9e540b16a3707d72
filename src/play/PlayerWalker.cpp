/*
 * Turns the move axis into forward, sideways and turn input for the CharacterMotor each frame. The
 * view's heading gives the wanted direction, its angle from the current facing gives the turn, and
 * running scales the motor's own `speed`. That field is overwritten here, so `walkSpeed_` keeps
 * the original value to scale from and to restore.
 */
#include "play/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/CharacterMotor.h"
#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/FollowCamera.h"

namespace mb {

namespace {
constexpr float kDeadZone = 0.05f;
constexpr float kBackThreshold = -0.3f;  // move.y below this (and mostly back) walks backwards
}  // namespace

void PlayerWalker::start() {
    if (CharacterMotor* motor = gameObject().getComponent<CharacterMotor>()) walkSpeed_ = motor->speed;
}

void PlayerWalker::update() {
    CharacterMotor* motor = gameObject().getComponent<CharacterMotor>();
    if (!motor) return;
    // Negative means not read yet, as when `start` found no motor.
    if (walkSpeed_ < 0.0f) walkSpeed_ = motor->speed;
    Input& input = world().service<Input>();
    Axis2 move = input.move();
    // A diagonal of (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight
    // ahead.
    float amount = std::min(std::sqrt(move.x * move.x + move.y * move.y), 1.0f);
    if (input.pressed(Action::Jump)) motor->jump();
    if (amount < kDeadZone) {
        running_ = false;
        motor->speed = walkSpeed_;
        motor->setInput(0.0f, 0.0f, 0.0f);
        return;
    }
    // (0.5, -0.8) steps backwards; (0.9, -0.5) is mostly sideways, so the character turns round
    // and walks that way.
    bool backwards = move.y < kBackThreshold && std::fabs(move.x) <= -move.y;
    running_ = !backwards && input.held(Action::Run);
    motor->speed = walkSpeed_ * (running_ ? runFactor : 1.0f);
    Quat view = camera ? camera->heading() : Quat::euler(0.0f, transform().eulerAngles().y, 0.0f);
    Vec3 facing = transform().forward();
    // How far `way` lies to the right of where the robot faces (degrees), and the turn towards it.
    auto offFacing = [&](Vec3 way) {
        // Cross and dot product give a signed angle: facing +z with the way along +x yields 90.
        return std::atan2(way.x * facing.z - way.z * facing.x, way.x * facing.x + way.z * facing.z) * kRadToDeg;
    };
    auto turnTo = [&](float off) { return std::clamp(off / std::max(turnAngle, 1.0f), -1.0f, 1.0f); };
    if (backwards) {
        // Back along the view: the robot faces the way the camera looks and steps back towards it.
        motor->setInput(move.y * backFactor, move.x * backFactor, turnTo(offFacing(view * Vec3{0.0f, 0.0f, 1.0f})));
        return;
    }
    Vec3 way = view * Vec3{move.x, 0.0f, move.y};
    float off = offFacing(way);
    float turn = turnTo(off);
    // With the stick full and the way 60 degrees off, forward is 0.5; from 90 degrees on it is 0
    // and the character turns on the spot.
    float forward = amount * std::max(0.0f, std::cos(off * kDegToRad));
    motor->setInput(forward, 0.0f, turn);
}

void PlayerWalker::onDisable() {
    if (CharacterMotor* motor = gameObject().getComponent<CharacterMotor>()) {
        motor->setInput(0.0f, 0.0f, 0.0f);
        // Disabling in mid-run would otherwise leave the running speed in the motor.
        if (walkSpeed_ >= 0.0f) motor->speed = walkSpeed_;
    }
    running_ = false;
}

void PlayerWalker::reflect(TypeBuilder<PlayerWalker>& t) {
    t.field("camera", &PlayerWalker::camera)
        .field("turnAngle", &PlayerWalker::turnAngle)
        .field("runFactor", &PlayerWalker::runFactor)
        .field("backFactor", &PlayerWalker::backFactor);
}

}  // namespace mb
