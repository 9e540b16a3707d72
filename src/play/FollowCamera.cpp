#include "play/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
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
    idle_ = std::max(recenterDelay, vehicleRecenterDelay);  // swing round behind the new object
    tracked_ = false;
    lead_ = 0.0f;
}

void FollowCamera::start() {
    if (GameObject* t = target.get()) yaw_ = headingOf(t->transform());
    place(0.0f);
}

void FollowCamera::lateUpdate() {
    float dt = world().time().unscaledDeltaTime();
    Axis2 look = world().service<Input>().look();
    bool looked = look.x != 0.0f || look.y != 0.0f;
    if (looked) {
        idle_ = 0.0f;
        yaw_ += look.x * sensitivity;
        pitch = std::clamp(pitch - look.y * sensitivity, minPitch, maxPitch);
    }
    GameObject* t = target.get();
    if (!t && !looked) idle_ += dt;
    if (t) {
        float heading = headingOf(t->transform());
        Vec3 position = t->transform().position();
        float gameDt = world().time().deltaTime();
        float speed = 0.0f, turnRate = 0.0f;
        if (tracked_ && gameDt > 0.0f) {
            Vec3 moved = position - lastPosition_;
            speed = std::sqrt(moved.x * moved.x + moved.z * moved.z) / gameDt;
            turnRate = angleDelta(lastHeading_, heading) / gameDt;
        }
        if (gameDt > 0.0f || !tracked_) {
            lastPosition_ = position;
            lastHeading_ = heading;
            tracked_ = true;
        }
        bool vehicle = t->getComponent<VehicleController>() != nullptr;
        float delay = vehicle ? vehicleRecenterDelay : recenterDelay;
        if (vehicle && gameDt > 0.0f) {
            float wanted = std::clamp(turnRate * lookAhead, -maxLookAhead, maxLookAhead);
            lead_ += (wanted - lead_) * (1.0f - std::exp(-3.0f * gameDt));
        } else if (!vehicle) {
            lead_ = 0.0f;
        }
        // The time without look input counts while the object moves: standing, the view stays put.
        if (!looked && speed > movingSpeed) idle_ += dt;
        if (recenterDelay > 0.0f && idle_ >= delay && speed > movingSpeed) {
            float d = angleDelta(yaw_, heading + lead_);
            float stepMax = recenterSpeed * dt;
            yaw_ += std::clamp(d, -stepMax, stepMax);
        }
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
        .field("recenterSpeed", &FollowCamera::recenterSpeed)
        .field("movingSpeed", &FollowCamera::movingSpeed)
        .field("vehicleRecenterDelay", &FollowCamera::vehicleRecenterDelay)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("maxLookAhead", &FollowCamera::maxLookAhead);
}

}  // namespace mb
