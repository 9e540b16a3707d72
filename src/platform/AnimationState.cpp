/*
 * Computes a pose from a time alone, keeping no playback state. sample() first brings the time
 * into the state's length, then evaluates the channels through keyed(), which reads a list through
 * entry().
 */
#include "platform/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/Reflection.h"

namespace mb {

namespace {

// The list must not be empty, since size() - 1 would wrap around; sample() checks that before
// calling keyed(). For a list of two, index 5 gives entry 1.
Vec3 entry(const std::vector<Vec3>& list, std::size_t i) { return list[std::min(i, list.size() - 1)]; }

// The keyframe channel `list` at time t (times rising; t already inside the state's length).
Vec3 keyed(const std::vector<float>& times, const std::vector<Vec3>& list, float t) {
    if (times.empty() || t <= times.front()) return entry(list, 0);
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        if (t > times[i + 1]) continue;
        float span = times[i + 1] - times[i];
        // With times 0, 1, 3 and t = 2, the span is 2 and f is 0.5, halfway between entries 1 and
        // 2. Keyframes at nearly the same time take the later one, which avoids dividing by zero.
        float f = span > 1e-6f ? (t - times[i]) / span : 1.0f;
        return lerp(entry(list, i), entry(list, i + 1), f);
    }
    return entry(list, times.size() - 1);
}

}  // namespace

float AnimationState::length() const {
    // A duration past the last keyframe holds that keyframe for the rest: keys up to 3 s with
    // duration 5 rest for 2 s.
    if (duration > 0.0f) return duration;
    return times.empty() ? 0.0f : times.back();
}

AnimationPose AnimationState::sample(float t) const {
    float len = length();
    // With length 2, t = 5 becomes 1 when looping and 2 otherwise. At length 0 the time is left
    // alone, so a pure spin or bob runs on without wrapping.
    if (len > 0.0f) t = loop ? std::fmod(std::max(t, 0.0f), len) : std::clamp(t, 0.0f, len);
    AnimationPose pose;
    if (bobAmplitude != Vec3::zero())
        pose.offset = bobAmplitude * std::sin(2.0f * kPi * bobFrequency * t);
    if (!positions.empty()) pose.offset += keyed(times, positions, t);
    Quat keyRotation = rotations.empty() ? Quat::identity() : Quat::euler(keyed(times, rotations, t));
    // Spin uses the wrapped time too: at 90 degrees per second and length 2, a loop goes back from
    // 180 to 0, while 180 per second joins up.
    pose.rotation = keyRotation * Quat::euler(spin * t);
    if (!scales.empty()) pose.scale = keyed(times, scales, t);
    return pose;
}

void AnimationState::reflect(TypeBuilder<AnimationState>& t) {
    t.field("state", &AnimationState::state)
        .field("loop", &AnimationState::loop)
        .field("duration", &AnimationState::duration)
        .field("spin", &AnimationState::spin)
        .field("bobAmplitude", &AnimationState::bobAmplitude)
        .field("bobFrequency", &AnimationState::bobFrequency)
        .field("times", &AnimationState::times)
        .field("positions", &AnimationState::positions)
        .field("rotations", &AnimationState::rotations)
        .field("scales", &AnimationState::scales);
}

}  // namespace mb
