#include "play/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

namespace {

// The signed difference b - a in degrees, in -180..180.
float angleDelta(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}

float headingOf(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace

void FollowCamera::follow(GameObject* object, float newDistance, float newHeight) {
    target = object;
    distance = newDistance;
    height = newHeight;
    idle_ = recenterDelay;  // swing round behind the new object
}

void FollowCamera::start() {
    if (GameObject* t = target.get()) yaw_ = headingOf(t->transform());
    place(0.0f);
}

void FollowCamera::lateUpdate() {
    float dt = world().time().unscaledDeltaTime();
    Axis2 look = world().service<Input>().look();
    if (look.x != 0.0f || look.y != 0.0f) {
        idle_ = 0.0f;
        yaw_ += look.x * sensitivity;
        pitch = std::clamp(pitch - look.y * sensitivity, minPitch, maxPitch);
    } else {
        idle_ += dt;
    }
    GameObject* t = target.get();
    if (t && recenterDelay > 0.0f && idle_ >= recenterDelay) {
        float d = angleDelta(yaw_, headingOf(t->transform()));
        float stepMax = recenterSpeed * dt;
        yaw_ += std::clamp(d, -stepMax, stepMax);
    }
    yaw_ = std::fmod(yaw_, 360.0f);
    place(dt);
}

void FollowCamera::place(float dt) {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 wanted = t->transform().position() + Vec3{0.0f, height, 0.0f};
    // The focus trails the object a little, so that its jolts don't shake the view.
    float k = placed_ && dt > 0.0f ? 1.0f - std::exp(-sharpness * dt) : 1.0f;
    focus_ = placed_ ? focus_ + (wanted - focus_) * k : wanted;
    placed_ = true;

    Quat orbit = Quat::euler(pitch, yaw_, 0.0f);
    Vec3 back = orbit * Vec3{0.0f, 0.0f, -1.0f};
    float reach = distance;
    if (auto hit = world().physics().raycast(focus_, back, distance)) reach = std::max(hit->distance - 0.3f, 0.5f);
    transform().setPosition(focus_ + back * reach);
    transform().setRotation(orbit);
}

void FollowCamera::reflect(TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("pitch", &FollowCamera::pitch)
        .field("minPitch", &FollowCamera::minPitch)
        .field("maxPitch", &FollowCamera::maxPitch)
        .field("sensitivity", &FollowCamera::sensitivity)
        .field("sharpness", &FollowCamera::sharpness)
        .field("recenterDelay", &FollowCamera::recenterDelay)
        .field("recenterSpeed", &FollowCamera::recenterSpeed);
}

}  // namespace mb
