/*
 * Sets poses and reduces rotations to a heading; `setUpright` joins the two by passing the
 * `uprightHeading` result to `putAt`.
 */
#include "play/Placement.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace mb {

void putAt(GameObject& object, Vec3 position, Quat rotation) {
    object.transform().setPositionAndRotation(position, rotation);
    if (Rigidbody* b = object.getComponent<Rigidbody>()) {
        b->setVelocity(Vec3::zero());
        b->setAngularVelocity(Vec3::zero());
    }
}

Quat uprightHeading(const Quat& rotation) {
    Vec3 f = rotation * Vec3{0.0f, 0.0f, 1.0f};
    // Pointing straight up or down leaves no heading in x and z, so the up axis gives it: nose up,
    // the roof faces backwards and is negated.
    if (std::fabs(f.x) < 1e-4f && std::fabs(f.z) < 1e-4f) f = rotation * Vec3{0.0f, 1.0f, 0.0f} * (f.y > 0 ? -1.0f : 1.0f);
    return Quat::euler(0.0f, std::atan2(f.x, f.z) * kRadToDeg, 0.0f);
}

bool isUpright(const GameObject& object) {
    // The dot product is the cosine of the tilt: 30 degrees gives 0.87, above the limit of 0.71.
    return dot(object.transform().up(), Vec3::up()) > std::cos(45.0f * kDegToRad);
}

void setUpright(GameObject& object, float lift) {
    const Transform& t = object.transform();
    putAt(object, t.position() + Vec3{0.0f, lift, 0.0f}, uprightHeading(t.rotation()));
}

}  // namespace mb
