/*
 * Keeps the local pose as the source and derives the world pose from it on demand. World getters
 * of a parented transform go through refresh(), while world setters convert their argument into
 * the parent's space and store a local value marked dirty. lookAt, rotate, translate and setParent
 * build on those getters and setters. Children are not told of a change: they notice it by stamp
 * at their next read.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace mb {

void Transform::refresh() const {
    if (parent_) {
        // The parent is refreshed first, because its stamp shows a change only once its own pose
        // is current. Even a read that recomputes nothing therefore walks up to the root.
        parent_->refresh();
        if (!localDirty_ && parentStamp_ == parent_->worldStamp_) return;
        const Transform& p = *parent_;
        // A local point is scaled, then turned, then moved: under an unturned parent at (10, 0, 0)
        // with scale 2, local (1, 0, 0) lands at (12, 0, 0).
        worldPosition_ = p.worldPosition_ + p.worldRotation_ * scale(p.worldScale_, localPosition_);
        worldRotation_ = (p.worldRotation_ * localRotation_).normalized();
        worldScale_ = scale(p.worldScale_, localScale_);
        parentStamp_ = p.worldStamp_;
    } else {
        if (!localDirty_) return;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    localDirty_ = false;
    ++worldStamp_;
}

void Transform::copyLocalPose(const Transform& from) {
    localPosition_ = from.localPosition_;
    localRotation_ = from.localRotation_;
    localScale_ = from.localScale_;
    localDirty_ = true;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    refresh();
    return worldPosition_;
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localDirty_ = true;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    localDirty_ = true;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    refresh();
    return worldScale_;
}

void Transform::setPositionAndRotation(Vec3 p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    refresh();
    Vec3 s = worldScale_;
    Vec3 v = worldRotation_.inverse() * (world - worldPosition_);
    // Undoes transformPoint in reverse order. An axis scaled to 0 cannot be inverted, so it yields
    // 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
    // it is.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat r = Quat::euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::translate(Vec3 delta, Space relativeTo) {
    // A Self delta is turned but not scaled, so its length counts in world units.
    if (relativeTo == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent && newParent->isChildOf(*this)) return false;
    bool wasTopLevel = parent_ == nullptr;
    // The world pose has to be read before parent_ changes; afterwards these getters would answer
    // relative to the new parent.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = newParent;
    // Needed even when the local pose is kept: the new parent's stamp may happen to equal the old
    // one's, and refresh() would then keep the stale world pose.
    localDirty_ = true;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(p);
        setRotation(q);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
    }
    owner_.hierarchyChanged(wasTopLevel);
    return true;
}

Transform* Transform::find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string::npos) return c;
        // A miss below one match moves on to the next child of the same name: with two children
        // "a", "a/b" is still found when only the second has a "b".
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace mb
