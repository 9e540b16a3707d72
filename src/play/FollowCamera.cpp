#include "play/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/FlightController.h"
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

// The camera that showed last: the next one to show takes its view over.
Ref<FollowCamera>& lastCamera() {
    static Ref<FollowCamera> last;
    return last;
}

bool partOf(const Collider& c, const GameObject* o) {
    return o && (&c.gameObject() == o || c.transform().isChildOf(o->transform()));
}

// How wide a collider is across the ground, metres (its smaller horizontal extent).
float widthOf(const Collider& c) {
    Vec3 s = c.transform().lossyScale();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::min(std::fabs(box->size.x * s.x), std::fabs(box->size.z * s.z));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return 2.0f * sphere->radius * std::fabs(s.x);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c))
        return capsule->direction == 1 ? 2.0f * capsule->radius * std::fabs(s.x) : capsule->height * std::fabs(s.x);
    return 1e9f;
}

}  // namespace

void FollowCamera::follow(GameObject* object, float newDistance, float newHeight) {
    target = object;
    distance = newDistance;
    height = newHeight;
    idle_ = vehicleRecenterDelay;  // a vehicle: swing round behind it at once
    tracked_ = false;
    lead_ = 0.0f;
}

float FollowCamera::lowestPitch() const {
    // The camera sits sin(pitch) * distance above the focus, which is `height` above the feet.
    float d = std::max(distance, 0.1f);
    float least = std::asin(std::clamp((shoulder - height) / d, -1.0f, 1.0f)) * kRadToDeg;
    return std::min(std::max(minPitch, least), maxPitch);
}

void FollowCamera::onEnable() {
    FollowCamera* before = lastCamera().get();
    if (before && before != this) {
        yaw_ = before->yaw_;
        pitch = before->pitch;
        headed_ = true;
    }
    lastCamera() = this;
}

void FollowCamera::onDisable() { fade_.clear(); }

void FollowCamera::start() {
    if (GameObject* t = target.get(); t && !headed_) yaw_ = headingOf(t->transform());
    pitch = std::clamp(pitch, lowestPitch(), maxPitch);
    place(0.0f);
}

void FollowCamera::lateUpdate() {
    float dt = world().time().unscaledDeltaTime();
    if (GameObject* t = target.get()) {
        const FlightController* flight = t->getComponent<FlightController>();
        if (flight && flight->isActiveAndEnabled()) {
            chase(t->transform(), dt);
            place(dt);
            return;
        }
    }
    Axis2 look = world().service<Input>().look();
    bool looked = look.x != 0.0f || look.y != 0.0f;
    if (looked) {
        idle_ = 0.0f;
        yaw_ += look.x * sensitivity;
        pitch = pitch - look.y * sensitivity;
    }
    pitch = std::clamp(pitch, lowestPitch(), maxPitch);
    if (GameObject* t = target.get(); t && t->getComponent<VehicleController>()) {
        // Behind a vehicle: swing round behind its heading once it has moved for a moment.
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
        if (gameDt > 0.0f) {
            float wanted = std::clamp(turnRate * lookAhead, -maxLookAhead, maxLookAhead);
            lead_ += (wanted - lead_) * (1.0f - std::exp(-3.0f * gameDt));
        }
        if (!looked && speed > movingSpeed) idle_ += dt;
        if (idle_ >= vehicleRecenterDelay && speed > movingSpeed) {
            float d = angleDelta(yaw_, heading + lead_);
            float stepMax = recenterSpeed * dt;
            yaw_ += std::clamp(d, -stepMax, stepMax);
        }
    } else {
        // On foot the view turns with the look axis only.
        lead_ = 0.0f;
        tracked_ = false;
    }
    yaw_ = std::fmod(yaw_, 360.0f);
    place(dt);
}

void FollowCamera::chase(const Transform& aircraft, float dt) {
    // The look axis flies the aircraft, so it does not turn the view: the view swings round
    // behind the aircraft's heading and takes up part of its climb or dive.
    Vec3 f = aircraft.forward();
    float heading = std::atan2(f.x, f.z) * kRadToDeg;
    float climb = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
    float k = 1.0f - std::exp(-chaseSharpness * dt);
    yaw_ = std::fmod(yaw_ + angleDelta(yaw_, heading) * k, 360.0f);
    float wanted = std::clamp(chasePitch - climb * 0.6f, lowestPitch(), maxPitch);
    pitch += (wanted - pitch) * k;
    idle_ = vehicleRecenterDelay;
    tracked_ = false;
    lead_ = 0.0f;
}

bool FollowCamera::solidInTheWay(const Collider& c) const {
    if (c.isTrigger || partOf(c, target.get())) return false;
    return widthOf(c) >= thinWidth;
}

void FollowCamera::place(float dt) {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 feet = t->transform().position();
    Vec3 wanted = feet + Vec3{0.0f, height, 0.0f};
    // Across the ground the focus stays on the object, so the distance holds at any speed; up and
    // down it trails a little, so that jolts and jumps don't shake the view.
    float k = placed_ && dt > 0.0f ? 1.0f - std::exp(-sharpness * dt) : 1.0f;
    focus_ = placed_ ? Vec3{wanted.x, focus_.y + (wanted.y - focus_.y) * k, wanted.z} : wanted;
    placed_ = true;

    Quat orbit = Quat::euler(pitch, yaw_, 0.0f);
    Vec3 back = orbit * Vec3{0.0f, 0.0f, -1.0f};
    float reach = distance;
    world().physics().sphereCastAll(focus_, radius, back, distance, false, hits_);
    for (const RaycastHit& hit : hits_) {
        if (!hit.collider || !solidInTheWay(*hit.collider)) continue;
        reach = std::max(hit.distance, 0.3f);
        break;
    }
    Vec3 eye = focus_ + back * reach;
    eye.y = std::max(eye.y, feet.y + std::min(shoulder, height));
    transform().setPosition(eye);
    transform().setRotation(orbit);
    fade_.width = thinWidth;
    fade_.update(world(), eye, focus_);
}

void FollowCamera::reflect(TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("pitch", &FollowCamera::pitch)
        .field("minPitch", &FollowCamera::minPitch)
        .field("maxPitch", &FollowCamera::maxPitch)
        .field("shoulder", &FollowCamera::shoulder)
        .field("radius", &FollowCamera::radius)
        .field("thinWidth", &FollowCamera::thinWidth)
        .field("sensitivity", &FollowCamera::sensitivity)
        .field("sharpness", &FollowCamera::sharpness)
        .field("recenterSpeed", &FollowCamera::recenterSpeed)
        .field("movingSpeed", &FollowCamera::movingSpeed)
        .field("vehicleRecenterDelay", &FollowCamera::vehicleRecenterDelay)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("maxLookAhead", &FollowCamera::maxLookAhead)
        .field("chasePitch", &FollowCamera::chasePitch)
        .field("chaseSharpness", &FollowCamera::chaseSharpness);
}

}  // namespace mb
