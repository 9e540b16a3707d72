#include "play/AutopilotCombat.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

namespace mb {
namespace {

float headingOf(Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }
float elevationOf(Vec3 v) {
    const float across = std::sqrt(v.x * v.x + v.z * v.z);
    return std::atan2(v.y, across) * kRadToDeg;
}
float wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

const Collider* solidOf(const GameObject& o) {
    for (const Collider* c : o.getComponents<Collider>())
        if (!c->isTrigger) return c;
    for (const Transform* child : o.transform().children())
        if (const GameObject& g = child->gameObject(); g.activeSelf())
            if (const Collider* c = solidOf(g)) return c;
    return nullptr;
}

}  // namespace

Vec3 aimPoint(const GameObject& target) {
    const Collider* c = solidOf(target);
    return c ? c->transform().transformPoint(c->center) : target.transform().position();
}

AimOff aimOff(Vec3 along, Vec3 from, Vec3 point) {
    const Vec3 want = point - from;
    return {wrap(headingOf(want) - headingOf(along)), elevationOf(want) - elevationOf(along)};
}

Axis2 aimLook(AimOff off, float sensitivity, float maxStep, float reaction) {
    const float s = std::max(sensitivity, 0.01f);
    // Half the way each frame: the camera orbits its target, so the view's own move settles it.
    // With late hands, a part small enough that the turn still under way does not overshoot.
    const float part = reaction > 0.0f ? std::min(0.5f, 0.5f / (60.0f * reaction)) : 0.5f;
    auto step = [&](float degrees) { return std::clamp(degrees * part, -maxStep, maxStep) / s; };
    return {step(off.yaw), step(off.pitch)};
}

Axis2 faceStick(Vec3 position, float viewYaw, Vec3 point, float amount) {
    Vec3 way = point - position;
    way.y = 0.0f;
    if (way.length() < 1e-3f) return {};
    const Vec3 inView = Quat::euler(0.0f, viewYaw, 0.0f).inverse() * way.normalized();
    return {inView.x * amount, inView.z * amount};
}

Axis2 ramStick(const Transform& car, Vec3 point, bool reverse) {
    const Vec3 local = car.rotation().inverse() * (point - car.position());
    const float alpha = std::atan2(local.x, local.z) * kRadToDeg;  // > 0: to the right
    const float steer = std::clamp(alpha / 30.0f, -1.0f, 1.0f);
    // Backing away, the wheels turn the other way to keep the nose on the target.
    return reverse ? Axis2{-steer, -1.0f} : Axis2{steer, 1.0f};
}

}  // namespace mb
