/*
 * Each fixed step picks one goal point and hands it to steerToward, whose answer becomes the
 * flight controller's inputs. The goal starts as the waypoint; being too far out, having a target
 * or nearing another AI aircraft can replace it, and the height floor is applied last. Firing is
 * decided afterwards from the target itself, not from the goal. Nothing is steered or fired while
 * the object has no enabled FlightController.
 */
#include "kit/FlightAI.h"

#include <algorithm>
#include <cmath>

#include "kit/FlightSteering.h"
#include "kit/WeaponController.h"
#include "platform/FlightController.h"
#include "platform/World.h"

namespace mb {

void FlightAI::findCentre() {
    // Looked up by its registered name, so this code needs no header for the type; the first
    // active object that carries it wins.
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
    // The centre has to be known first, since waypoints are offsets from it.
    findCentre();
    pickWaypoint();
}

void FlightAI::pickWaypoint() {
    Random& r = world().random();
    const float angle = r.range(0.0f, 2.0f * kPi);
    // At most half the patrol radius, 75 of the default 150 metres, so a waypoint lies well inside
    // the limit at which fixedUpdate turns the aircraft back.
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
            // The target must also be within the patrol radius of the centre, so that prey near
            // the edge does not draw the aircraft away.
            if (d < bestDistance && distance(o->transform().position(), centre_) < PatrolRadius) {
                bestDistance = d;
                best = o;
            }
        }
    // Finding nobody clears the old target as well.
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
    // The target may have been switched off since the last search, so this is checked on every
    // step.
    if (target && !target->activeInHierarchy()) target = nullptr;
    const Vec3 flat = Vec3{at.x - centre_.x, 0.0f, at.z - centre_.z};
    // Beyond 80 percent of the radius, 120 of the default 150 metres, going back comes before
    // chasing. Height is left out of this distance.
    if (flat.length() > PatrolRadius * 0.8f) {
        // Back inside, each to a waypoint of its own (not all to the one centre, into each other).
        if (Vec3 w = waypoint_ - centre_; Vec3{w.x, 0.0f, w.z}.length() > PatrolRadius * 0.5f) pickWaypoint();
    } else if (target) {
        // For a break-off, take the aircraft at (0, 50, 0) and the target at (0, 50, 20): 20
        // metres is under 35, so the goal becomes (0, 80, -60), behind it and higher.
        goal = target->transform().position();
        // Too close: break away over it rather than ram it.
        if (distance(goal, at) < BreakOff) goal = at + (at - goal).normalized() * 60.0f + Vec3{0.0f, 30.0f, 0.0f};
    } else if (distance(at, waypoint_) < 25.0f) {
        pickWaypoint();
    }
    // Keep clear of the other aircraft near it.
    for (FlightAI* other : world().findAll<FlightAI>()) {
        if (other == this) continue;
        const Vec3 away = at - other->transform().position();
        // Two closing on each other cover the distance twice as fast: twice the room.
        if (const float d = away.length(); d < 2.0f * BreakOff && d > 0.01f)
            goal = at + away * (60.0f / d) + Vec3{0.0f, 10.0f, 0.0f};
    }
    // Comes after all the choices above, so that neither a low target nor an evasion can set a
    // goal under the floor.
    goal.y = std::max(goal.y, centre_.y + MinHeight);

    // Steered as a pilot does: turning and banking, climbing or diving at most so steeply.
    SteerGoal steer{goal, goal.y, target != nullptr, centre_.y + MinHeight, 1.0f};
    const FlightSteer inputs = steerToward(transform(), steer);
    flight->setInputs(Throttle, inputs.pitch, inputs.roll, inputs.yaw);

    if (!target) return;
    const Vec3 to = (target->transform().position() - at).normalized();
    // Compares cosines: with 8 degrees the dot product must be at least about 0.990. An aircraft
    // that is breaking away therefore holds its fire until its nose is on the target again.
    if (dot(to, transform().forward()) < std::cos(FireAngle * kDegToRad)) return;
    if (WeaponController* weapons = gameObject().getComponent<WeaponController>()) {
        weapons->aimAt(target->transform().position());
        weapons->LaunchWeapon();
    }
}

void FlightAI::reflect(TypeBuilder<FlightAI>& t) {
    t.field("PatrolRadius", &FlightAI::PatrolRadius)
        .field("PatrolHeight", &FlightAI::PatrolHeight)
        .field("MinHeight", &FlightAI::MinHeight)
        .field("BreakOff", &FlightAI::BreakOff)
        .field("AttackRange", &FlightAI::AttackRange)
        .field("FireAngle", &FlightAI::FireAngle)
        .field("Throttle", &FlightAI::Throttle)
        .field("LookInterval", &FlightAI::LookInterval)
        .field("TargetTags", &FlightAI::TargetTags);
}

}  // namespace mb
