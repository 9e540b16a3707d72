/*
 * Walks a transform's parent chain, either to compose its pose or to hash the values that pose
 * depends on, so that equal hashes can stand for an unchanged pose.
 */
#include "engine/physics/BulletMath.h"

namespace mb::bullet {
namespace {

// Applies the local values from just below `frame` down to `link`, top first.
void compose(Pose& pose, const Transform& link, const Transform* frame) {
    const Transform* parent = link.parent();
    if (parent && parent != frame) compose(pose, *parent, frame);
    // Position goes first because it needs the parent's rotation and scale: under a parent scaled
    // by 2, local x 3 lands at 6.
    pose.position = pose.transformPoint(link.localPosition());
    pose.rotation = (pose.rotation * link.localRotation()).normalized();
    pose.scale = scale(pose.scale, link.localScale());
}

}  // namespace

Pose poseInFrame(const Transform& t, const Transform* frame) {
    Pose pose{Vec3::zero(), Quat::identity(), frame ? frame->lossyScale() : Vec3::one()};
    if (&t != frame) compose(pose, t, frame);
    return pose;
}

void addHierarchy(StateHash& h, const Transform& t, const Transform* frame) {
    bool below = true;
    for (const Transform* p = &t; p; p = p->parent()) {
        // The frame's own position and rotation do not enter the pose, only its scale, so it
        // already counts as above.
        if (p == frame) below = false;
        h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
        Vec3 s = p->localScale();
        if (below) {
            Vec3 pos = p->localPosition();
            Quat q = p->localRotation();
            h.add(pos.x, pos.y);
            h.add(pos.z, s.x);
            h.add(s.y, s.z);
            h.add(q.x, q.y);
            h.add(q.z, q.w);
        } else {
            h.add(s);
        }
    }
}

}  // namespace mb::bullet
