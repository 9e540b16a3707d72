#pragma once
// A named state of an Animator on the same object: a short motion of the object relative to its
// pose when the animator first played. Channels combine:
//   - spin: a steady rotation in degrees per second about the local axes;
//   - bobAmplitude / bobFrequency: a sine offset of the local position (a hover, a bounce);
//   - keyframes: `times` (seconds, rising) with matching `positions` (offsets), `rotations`
//     (euler degrees) and `scales` (factors), linearly interpolated. An empty list leaves that
//     channel alone; a list shorter than `times` repeats its last entry.
// A looping state wraps at its length (the last keyframe time, or `duration` when set); a state
// that does not loop holds its last pose.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

struct AnimationPose {
    Vec3 offset{0, 0, 0};
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

class AnimationState : public Component {
public:
    std::string state;
    bool loop = true;
    float duration = 0.0f;  // 0: the last keyframe time
    Vec3 spin{0, 0, 0};
    Vec3 bobAmplitude{0, 0, 0};
    float bobFrequency = 1.0f;
    std::vector<float> times;
    std::vector<Vec3> positions;
    std::vector<Vec3> rotations;
    std::vector<Vec3> scales;

    float length() const;
    // The pose `t` seconds after the state started.
    AnimationPose sample(float t) const;

    static void reflect(TypeBuilder<AnimationState>& t);
};

}  // namespace mb
