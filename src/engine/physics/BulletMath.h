#pragma once
// Conversions between the game's vectors and rotations and Bullet's. Both use the same
// quaternion convention and the same numbers for positions, so the conversions are plain copies.

#include <bit>
#include <cmath>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"
#include "platform/Transform.h"

namespace mb::bullet {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// Numbers from the scene data and the game may be anything; Bullet only gets finite ones.
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
inline Vec3 finiteOr(Vec3 v, Vec3 fallback) { return isFinite(v) ? v : fallback; }

// A pose with the scale that the hierarchy gives, in some frame.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    Vec3 transformPoint(Vec3 local) const { return position + rotation * mb::scale(scale, local); }
};

// The pose of `t` in the frame of its ancestor `frame` (position and rotation relative to the
// ancestor, the ancestor's own scale included), built from the local values down the hierarchy so
// that it does not change when the ancestor moves. `t` must be `frame` or below it; a null frame
// gives the world pose, the same numbers as Transform::position, rotation and lossyScale.
Pose poseInFrame(const Transform& t, const Transform* frame);

// A cheap fingerprint of many values, to notice that any of them changed: every word is
// multiplied by an odd constant of its own position, so a change in one word always changes the
// sum, and the multiplications do not wait for each other.
class StateHash {
public:
    void add(std::uint64_t v) {
        static constexpr std::uint64_t kOdd[8] = {
            0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0xd6e8feb86659fd93ull,
            0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull, 0x94d049bb133111ebull, 0xbf58476d1ce4e5b9ull};
        sum_ += (v + n_) * kOdd[n_ & 7];
        ++n_;
    }
    void add(float a, float b) {
        add((static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(a)) << 32) | std::bit_cast<std::uint32_t>(b));
    }
    void add(Vec3 v) {
        add(v.x, v.y);
        add(v.z, 0.0f);
    }
    std::uint64_t value() const { return sum_; }

private:
    std::uint64_t sum_ = 0;
    std::uint64_t n_ = 0;
};

// Adds what places `t` in the frame of its ancestor `frame` (null: the world): the chain of
// parents and their local values; above the frame only the scales count. An unchanged result:
// the pose from poseInFrame has not changed.
void addHierarchy(StateHash& h, const Transform& t, const Transform* frame);

}  // namespace mb::bullet
