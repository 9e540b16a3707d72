/*
 * Puts bodies that leave a box back into it. When the check timer is full, fixedUpdate goes
 * through the scene's rigid bodies: one inside may have its pose stored in `safe_`, one outside
 * goes to putBack. That turns a flying craft round, restores the stored pose, or, with none
 * stored, casts a ray down for the ground. Poses are stored only after the inside test.
 */
#include "play/WorldBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/CharacterMotor.h"
#include "platform/FlightController.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/Placement.h"

namespace mb {

namespace {

constexpr float kRestingSpeed = 0.5f;  // m/s; a loose body slower than this is at rest

// An aircraft in flight: anywhere inside is a safe place for it, in the air.
bool flying(const GameObject& o) {
    const FlightController* f = o.getComponent<FlightController>();
    return f && f->isActiveAndEnabled();
}

// The first kind that matches decides, so a vehicle never reaches the speed test: lying still on
// its roof doesn't make it safe.
bool isSafe(const GameObject& o, const Rigidbody& body) {
    if (flying(o)) return true;
    if (const VehicleController* v = o.getComponent<VehicleController>())
        return v->groundedWheels() >= 2 && isUpright(o);
    if (const CharacterMotor* m = o.getComponent<CharacterMotor>()) return m->isGrounded();
    return body.velocity().length() < kRestingSpeed;
}

}  // namespace

bool WorldBounds::inside(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

void WorldBounds::fixedUpdate() {
    float step = world().time().fixedDeltaTime();
    sinceCheck_ += step;
    // The tolerance absorbs float rounding, so steps that add up to a hair under the interval
    // still trigger the check.
    if (sinceCheck_ + 1e-4f < checkInterval) return;
    sinceSafe_ += sinceCheck_;
    sinceCheck_ = 0.0f;
    // Tested only on a check, so the spacing is a whole number of checks: with 0.1 and 0.25 a
    // place is taken at 0.3 s.
    bool takeSafe = sinceSafe_ >= safeInterval;
    if (takeSafe) sinceSafe_ = 0.0f;
    world().findAll(bodies_);
    for (Rigidbody* body : bodies_) {
        GameObject& o = body->gameObject();
        bool character = o.getComponent<CharacterMotor>() != nullptr;
        if (body->isKinematic() && !character) continue;
        Vec3 p = o.transform().position();
        Safe& safe = safe_[&o];
        if (safe.object.get() != &o) safe = Safe{&o, {}, {}, false};  // a new object at a reused address
        if (!inside(p)) {
            putBack(o, safe);
            continue;
        }
        if (takeSafe && isSafe(o, *body)) {
            safe.position = p;
            safe.rotation = uprightHeading(o.transform().rotation());
            safe.known = true;
        }
    }
    // Entries of destroyed objects stay until the map passes 64, then go in one sweep.
    if (safe_.size() > 64) std::erase_if(safe_, [](const auto& e) { return !e.second.object.present(); });
}

void WorldBounds::putBack(GameObject& o, Safe& safe) {
    ++putBacks_;
    if (safe.known && flying(o)) {
        // Turned round toward the middle of the box, flying on.
        const Vec3 back = (min + max) * 0.5f - safe.position;
        // Yaw counts from +z toward +x: a way back of (100, 0, 0) gives 90 degrees.
        const float yaw = std::atan2(back.x, back.z) * kRadToDeg;
        o.transform().setPositionAndRotation(safe.position, Quat::euler(0.0f, yaw, 0.0f));
        world().log().info("world bounds: \"" + o.name() + "\" was turned back at the edge");
        return;
    }
    if (safe.known) {
        putAt(o, safe.position + Vec3{0.0f, lift, 0.0f}, safe.rotation);
        world().log().info("world bounds: \"" + o.name() + "\" was put back where it was last safe");
        return;
    }
    Vec3 p = o.transform().position();
    // Two metres in from the sides: with the default box, x = 130 becomes 118. The box must be at
    // least 4 m wide in x and z, or clamp's bounds cross.
    Vec3 in{std::clamp(p.x, min.x + 2.0f, max.x - 2.0f), 0.0f, std::clamp(p.z, min.z + 2.0f, max.z - 2.0f)};
    float top = std::min(max.y, min.y + 200.0f);
    // Stands when the ray hits nothing; it is above the floor, so the body doesn't count as fallen
    // again at once.
    float ground = min.y + 1.0f;
    if (auto hit = world().physics().raycast({in.x, top, in.z}, {0.0f, -1.0f, 0.0f}, top - min.y)) ground = hit->point.y;
    putAt(o, {in.x, ground + lift, in.z}, uprightHeading(o.transform().rotation()));
    world().log().info("world bounds: \"" + o.name() + "\" was set back on the ground");
}

void WorldBounds::reflect(TypeBuilder<WorldBounds>& t) {
    t.field("min", &WorldBounds::min)
        .field("max", &WorldBounds::max)
        .field("checkInterval", &WorldBounds::checkInterval)
        .field("safeInterval", &WorldBounds::safeInterval)
        .field("lift", &WorldBounds::lift);
}

}  // namespace mb
