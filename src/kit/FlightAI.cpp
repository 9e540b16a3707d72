#include "kit/FlightAI.h"

#include <algorithm>
#include <cmath>

#include "kit/WeaponController.h"
#include "platform/FlightController.h"
#include "platform/World.h"

namespace mb {

void FlightAI::findCentre() {
    const TypeInfo* type = TypeRegistry::global().find("BattleCenter");
    GameObject* found = nullptr;
    if (type)
        world().forEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy() && o.getComponent(*type)) found = &o;
        });
    foundCentre_ = found != nullptr;
    if (found) {
        centre_ = found->transform().position();
    } else {
        centre_ = transform().position();
        world().log().warning("FlightAI on " + gameObject().name() + ": no BattleCenter, patrolling where it started");
    }
}

void FlightAI::start() {
    findCentre();
    pickWaypoint();
}

void FlightAI::pickWaypoint() {
    Random& r = world().random();
    const float angle = r.range(0.0f, 2.0f * kPi);
    const float reach = r.range(0.0f, PatrolRadius * 0.5f);
    waypoint_ = centre_ + Vec3{std::cos(angle) * reach, PatrolHeight, std::sin(angle) * reach};
}

void FlightAI::lookForTarget() {
    const Vec3 at = transform().position();
    GameObject* best = nullptr;
    float bestDistance = AttackRange;
    for (const std::string& tag : TargetTags)
        for (GameObject* o : world().findAllWithTag(tag)) {
            if (o == &gameObject()) continue;
            const float d = distance(o->transform().position(), at);
            if (d < bestDistance && distance(o->transform().position(), centre_) < PatrolRadius) {
                bestDistance = d;
                best = o;
            }
        }
    target_ = best;
}

void FlightAI::fixedUpdate() {
    FlightController* flight = gameObject().getComponent<FlightController>();
    if (!flight || !flight->isActiveAndEnabled()) return;
    const float now = world().time().time();
    if (now >= nextLook_) {
        nextLook_ = now + LookInterval;
        lookForTarget();
    }
    const Vec3 at = transform().position();
    Vec3 goal = waypoint_;
    GameObject* target = target_.get();
    if (target && !target->activeInHierarchy()) target = nullptr;
    const Vec3 flat = Vec3{at.x - centre_.x, 0.0f, at.z - centre_.z};
    if (flat.length() > PatrolRadius * 0.8f) goal = centre_ + Vec3{0.0f, PatrolHeight, 0.0f};
    else if (target) goal = target->transform().position();
    else if (distance(at, waypoint_) < 25.0f) pickWaypoint();

    const Vec3 local = transform().rotation().inverse() * (goal - at);
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float yawOff = std::atan2(local.x, local.z) * kRadToDeg;
    const float pitchOff = std::atan2(local.y, std::max(horizontal, 0.001f)) * kRadToDeg;
    flight->setInputs(Throttle, std::clamp(pitchOff / 20.0f, -1.0f, 1.0f), 0.0f, std::clamp(yawOff / 20.0f, -1.0f, 1.0f));

    if (!target) return;
    const Vec3 to = (target->transform().position() - at).normalized();
    if (dot(to, transform().forward()) < std::cos(FireAngle * kDegToRad)) return;
    if (WeaponController* weapons = gameObject().getComponent<WeaponController>()) {
        weapons->aimAt(target->transform().position());
        weapons->LaunchWeapon();
    }
}

void FlightAI::reflect(TypeBuilder<FlightAI>& t) {
    t.field("PatrolRadius", &FlightAI::PatrolRadius)
        .field("PatrolHeight", &FlightAI::PatrolHeight)
        .field("AttackRange", &FlightAI::AttackRange)
        .field("FireAngle", &FlightAI::FireAngle)
        .field("Throttle", &FlightAI::Throttle)
        .field("LookInterval", &FlightAI::LookInterval)
        .field("TargetTags", &FlightAI::TargetTags);
}

}  // namespace mb
