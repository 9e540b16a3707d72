/*
 * Carries the game's requests to the physics backend and the backend's contact events back to
 * components. The body setters and force calls collect what was asked for in pending_, which a
 * backend reads through pending(). Enabling or disabling a body or collider goes through the
 * world's Physics, which passes it on if a backend is set; without one, queries come back empty.
 * The send functions go the other way: they check that the receiver may be called, then hand the
 * event to the components of its object through one shared helper.
 */
#include "platform/Physics.h"

#include <array>

#include "platform/World.h"

namespace mb {

// ---- Rigidbody ----

void Rigidbody::setKinematic(bool k) {
    // Setting the value it already has raises no flag. Switching on and off again between two
    // steps does leave the flag raised, although the value ends where it began.
    if (k == kinematic_) return;
    kinematic_ = k;
    pending_.kinematicChanged = true;
}

// The getter returns the new value at once, before a step has run. The flag tells a velocity set
// by the game from one written back by setSimulatedVelocity, which changes the same field without
// raising it.
void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    pending_.velocitySet = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    pending_.angularVelocitySet = true;
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pending_.force += f; break;
        // The two modes that ignore mass are turned into the two that don't, so the backend has
        // only one force and one impulse to apply. With mass 2, an acceleration of 3 is added as a
        // force of 6. The mass is the one at the time of the call; changing it later doesn't
        // rescale what is already in the sum.
        case ForceMode::Acceleration: pending_.force += f * mass; break;
        case ForceMode::Impulse: pending_.impulse += f; break;
        case ForceMode::VelocityChange: pending_.impulse += f * mass; break;
    }
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: pending_.torque += t; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: pending_.angularImpulse += t; break;
    }
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
    addForce(f, mode);
    // centerOfMass is local while the point is in world space, so it has to be transformed before
    // the subtraction. A force whose line runs through the centre of mass gives a zero cross
    // product and so no turning; an arm of (1, 0, 0) and a force of (0, 2, 0) give a torque of (0,
    // 0, 2).
    Vec3 arm = worldPoint - transform().transformPoint(centerOfMass);
    addTorque(cross(arm, f), mode);
}

void Rigidbody::onEnable() { world().physics().bodyEnabled(*this); }
void Rigidbody::onDisable() { world().physics().bodyDisabled(*this); }

// The kinematic state and the velocity are bound to their setters, not to the fields, so that a
// value written by reflection raises the pending flags just as a call from the game does.
void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
}

// ---- Colliders ----

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::onEnable() { world().physics().colliderEnabled(*this); }
void Collider::onDisable() { world().physics().colliderDisabled(*this); }

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    // Names Collider as the base instead of repeating the shared fields, so a field added to
    // Collider::reflect needs no change in the shapes.
    t.base<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

// ---- Physics ----

void Physics::setBackend(std::unique_ptr<PhysicsBackend> b) {
    // The assignment destroys the backend held before. Passing null leaves none, and there is then
    // nothing to hand over.
    backend_ = std::move(b);
    if (!backend_) return;
    // Bodies and colliders that are already live join the new backend.
    world_.forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            // Components that aren't live are left out; bodies and colliders report themselves
            // from onEnable.
            if (!c->live()) continue;
            // Objects and components are handed over in the order they are stored, so a collider
            // can reach the backend before the body it belongs to.
            if (auto* body = dynamic_cast<Rigidbody*>(c.get())) backend_->bodyEnabled(*body);
            else if (auto* collider = dynamic_cast<Collider*>(c.get())) backend_->colliderEnabled(*collider);
        }
    });
}

void Physics::step(float dt) {
    if (backend_) backend_->step(dt);
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           bool hitTriggers) {
    if (!backend_) return std::nullopt;
    return backend_->raycast(origin, direction, maxDistance, hitTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            bool hitTriggers) {
    if (!backend_) return {};
    return backend_->raycastAll(origin, direction, maxDistance, hitTriggers);
}

void Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                         std::vector<RaycastHit>& out) {
    // Cleared before the backend is looked at, so that a reused list never keeps the hits of an
    // earlier query when there is no backend.
    out.clear();
    if (backend_) backend_->raycastAllInto(origin, direction, maxDistance, hitTriggers, out);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    if (!backend_) return {};
    return backend_->overlapSphere(center, radius, hitTriggers);
}

std::vector<RaycastHit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               bool hitTriggers) {
    std::vector<RaycastHit> out;
    sphereCastAll(origin, radius, direction, maxDistance, hitTriggers, out);
    return out;
}

void Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, bool hitTriggers,
                            std::vector<RaycastHit>& out) {
    out.clear();
    if (backend_) backend_->sphereCastAllInto(origin, radius, direction, maxDistance, hitTriggers, out);
}

namespace {

// Calls f on every component of the object, as long as the object stays active.
// The components are taken first (a callback may add or remove some); objects with a few of them,
// the usual case, need no allocation for that.
template <class F>
void toEveryComponent(GameObject& o, F&& f) {
    constexpr std::size_t kInline = 16;
    // The count is fixed here, so a component added by a callback is not called in this round. An
    // object with 16 components still fits the array; one with 17 uses the vector.
    const std::size_t n = o.components().size();
    std::array<Ref<Component>, kInline> few;
    std::vector<Ref<Component>> many;
    if (n > kInline) many.resize(n);
    Ref<Component>* targets = n > kInline ? many.data() : few.data();
    for (std::size_t i = 0; i < n; ++i) targets[i] = o.components()[i].get();
    for (std::size_t i = 0; i < n; ++i) {
        // Asked again before each call, because the callback before it may have switched the
        // object off: if the second of three components does so, the third gets nothing.
        if (!o.activeInHierarchy()) return;
        // The reference is resolved only now, so a component that went away during an earlier
        // callback is skipped.
        if (Component* c = targets[i].get()) f(*c);
    }
}

bool canSend(Collider& trigger) {
    return trigger.enabled() && trigger.gameObject().activeInHierarchy();
}

}  // namespace

// The other collider is held through a Ref and tested before each call, since a callback may
// destroy it, as a pickup does when it is taken. The remaining components then get no call instead
// of a dangling reference.
void Physics::sendTriggerEnter(Collider& trigger, Collider& other) {
    if (!canSend(trigger)) return;
    Ref<Collider> o(&other);
    toEveryComponent(trigger.gameObject(), [&](Component& c) { if (o) c.onTriggerEnter(*o); });
}

void Physics::sendTriggerStay(Collider& trigger, Collider& other) {
    if (!canSend(trigger)) return;
    Ref<Collider> o(&other);
    toEveryComponent(trigger.gameObject(), [&](Component& c) { if (o) c.onTriggerStay(*o); });
}

void Physics::sendTriggerExit(Collider& trigger, Collider& other) {
    // The check holds for exits too: a trigger disabled after an enter delivers no exit, so a
    // component can't rely on the two coming in pairs.
    if (!canSend(trigger)) return;
    Ref<Collider> o(&other);
    toEveryComponent(trigger.gameObject(), [&](Component& c) { if (o) c.onTriggerExit(*o); });
}

void Physics::sendCollisionEnter(GameObject& receiver, const Collision& collision) {
    // The helper would stop at its first check anyway; returning here saves collecting the
    // components.
    if (!receiver.activeInHierarchy()) return;
    toEveryComponent(receiver, [&](Component& c) { c.onCollisionEnter(collision); });
}

}  // namespace mb
