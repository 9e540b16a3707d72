/*
 * Switches a set of animators between a moving and an idle state by the motor's ground speed,
 * calling play() only on a change so that a running state is not restarted each frame.
 */
#include "play/MoveAnimation.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/CharacterMotor.h"
#include "platform/Reflection.h"

namespace mb {

void MoveAnimation::onEnable() {
    // The state is played at the next update, once the animators (often on children, enabled
    // after this) have started.
    moving_ = false;
    // Forces one play even when standing still, where `now` equals moving_ and update() would
    // return early.
    pending_ = true;
}

void MoveAnimation::update() {
    const CharacterMotor* motor = gameObject().getComponent<CharacterMotor>();
    if (!motor) return;
    Vec3 v = motor->velocity();
    // Vertical speed is left out, so falling straight down counts as idle.
    bool now = std::sqrt(v.x * v.x + v.z * v.z) > movingSpeed;
    if (now == moving_ && !pending_) return;
    pending_ = false;
    moving_ = now;
    playAll(moving_ ? movingState : idleState);
}

void MoveAnimation::playAll(const std::string& state) {
    for (const Ref<Animator>& a : animators)
        if (Animator* animator = a.get()) animator->play(state);
}

void MoveAnimation::reflect(TypeBuilder<MoveAnimation>& t) {
    t.field("animators", &MoveAnimation::animators)
        .field("movingState", &MoveAnimation::movingState)
        .field("idleState", &MoveAnimation::idleState)
        .field("movingSpeed", &MoveAnimation::movingSpeed);
}

}  // namespace mb
