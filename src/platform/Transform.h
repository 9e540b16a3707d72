#pragma once
// Position, rotation and scale of a scene object, its parent and its ordered children.
//
// The world pose is kept, not recomputed on every read: a change of the local pose only marks the
// transform; a read brings the pose up to date from the root down, recomputing just the levels
// whose local pose or parent changed since (each level keeps the stamp of its parent's pose that
// it was computed from). A write costs the same whatever hangs below.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace mb {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent (the world for a top-level object).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        localDirty_ = true;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q.normalized();
        localDirty_ = true;
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        localDirty_ = true;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        localDirty_ = true;
    }

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Turns the object so that its forward points at `target`, its up as close to `worldUp` as can be.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void translate(Vec3 delta, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    // A parent that is this object or one of its descendants is refused (returns false).
    bool setParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name: "a" is a direct child, "a/b" a child of that child.
    Transform* find(const std::string& path) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;  // true for the ancestor itself too
    std::size_t siblingIndex() const;

private:
    friend class World;
    // Brings the kept world pose up to date (see the top of this file).
    void refresh() const;
    void copyLocalPose(const Transform& from);

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();

    // The world pose as last computed, its stamp (moves on whenever it is recomputed) and the
    // parent's stamp it was computed from.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    mutable std::uint64_t worldStamp_ = 0;
    mutable std::uint64_t parentStamp_ = 0;
    mutable bool localDirty_ = true;  // the local pose or the parent changed since
};

}  // namespace mb
