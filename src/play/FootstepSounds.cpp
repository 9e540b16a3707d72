/*
 * Adds up the ground distance the motor's velocity covers each frame, and plays and counts one
 * step when the sum reaches a stride.
 */
#include "play/FootstepSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/CharacterMotor.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/PlaySound.h"

namespace mb {

void FootstepSounds::update() {
    const CharacterMotor* motor = gameObject().getComponent<CharacterMotor>();
    // Frames in the air add nothing, but the distance walked before them is kept.
    if (!motor || !motor->isGrounded()) return;
    Vec3 v = motor->velocity();
    float speed = std::sqrt(v.x * v.x + v.z * v.z);
    travelled_ += speed * world().time().deltaTime();
    if (travelled_ < std::max(stride, 0.1f)) return;
    travelled_ = 0.0f;
    ++steps_;
    // With volume 0.6, a speed of 5 gives 0.6 and a speed of 10 gives 0.78.
    float loud = std::clamp(volume * (0.7f + 0.06f * speed), 0.0f, 1.0f);
    playSound(world(), clip, transform().position(), loud);
}

void FootstepSounds::reflect(TypeBuilder<FootstepSounds>& t) {
    t.field("clip", &FootstepSounds::clip).field("stride", &FootstepSounds::stride).field("volume", &FootstepSounds::volume);
}

}  // namespace mb
