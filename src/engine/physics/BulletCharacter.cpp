/*
 * Moves a character's capsule through the Bullet world by sweeps instead of forces. moveCharacter
 * runs the step in a fixed order: push out of overlaps, up, along the input, down, and each stage
 * starts from the position the last one left. The Mover does the queries, and the callback classes
 * share blocks() to decide what counts as an obstacle. The grounded flag and vertical speed in
 * CharacterState carry over to the next step and decide whether it walks, jumps or falls.
 */
#include "engine/physics/BulletCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace mb::bullet {
namespace {

constexpr float kSkin = 0.01f;        // gap kept between the capsule and what it touches
// Each pass deals with one surface, so a move into a corner needs several; the limit ends a move
// that keeps bouncing between surfaces, and what is left of it is dropped.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

// Whether `o` stops the character of `self`: static colliders, kinematic bodies, and dynamic
// bodies heavier than `pushMass` (a negative `pushMass`: no dynamic body).
bool blocks(const btCollisionObject* o, const BodyRecord& self, float pushMass) {
    const ObjectTag* t = tagOf(o);
    // Objects without a tag and the character's own parts never block; without the second test the
    // sweeps would hit the capsule itself.
    if (!t || t->owner == &self) return false;
    switch (t->kind) {
        case ObjectTag::Kind::Trigger: return false;
        case ObjectTag::Kind::Static: return true;
        case ObjectTag::Kind::Body:
            if (!t->owner->solid) return false;
            if (t->owner->kinematic) return true;
            // With a pushMass of 20, a body of mass 25 blocks and one of exactly 20 does not.
            return pushMass >= 0.0f && t->owner->mass > pushMass;
    }
    return false;
}

constexpr float kNoDynamicBodies = -1.0f;

// Finds the nearest blocking surface on a line. The override replaces Bullet's own test of
// collision groups, so blocks() alone decides.
class GroundRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRay(const BodyRecord& self, float pushMass, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self_(self), pushMass_(pushMass) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, pushMass_);
    }

private:
    const BodyRecord& self_;
    float pushMass_;
};

// Without a hit the fraction stays 1, the whole way, and the normal and point mean nothing.
struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal;
    Vec3 point;
};

// The nearest blocking hit of a moving capsule, counting only surfaces that it moves into.
class CapsuleSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CapsuleSweep(const BodyRecord& self, float pushMass, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), pushMass_(pushMass), direction_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, pushMass_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A capsule touching the floor and moving level has a dot product of 0 here, so the floor
        // can't stop it. Returning without calling the base leaves the closest fraction as it was,
        // and a surface farther on can still be found.
        if (n.dot(direction_) >= -1e-6f) return 1.0f;  // moving away from it or along it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const BodyRecord& self_;
    float pushMass_;
    btVector3 direction_;
};

// Keeps the contact with the most negative distance, which is the deepest overlap, and the
// direction that leads the probe out of it.
class DeepestOverlap : public btCollisionWorld::ContactResultCallback {
public:
    DeepestOverlap(const BodyRecord& self, float pushMass, const btCollisionObject& probe)
        : self_(self), pushMass_(pushMass), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, pushMass_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d < depth) {
            depth = d;
            // Bullet's normal points from B towards A. It leads the probe out when the probe is A
            // and must be turned round when the probe is B.
            push = a->getCollisionObject() == &probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0.0f;
    }

    float depth = -1e-4f;  // shallower overlaps are left alone
    btVector3 push{0, 0, 0};

private:
    const BodyRecord& self_;
    float pushMass_;
    const btCollisionObject& probe_;
};

// The queries of one character for one step. It keeps references only, so the world, body and
// shape must outlive it.
class Mover {
public:
    Mover(btCollisionWorld& world, const BodyRecord& self, const btConvexShape& shape, float pushMass)
        : world_(world), self_(self), shape_(shape), pushMass_(pushMass) {}

    SweepHit sweep(Vec3 from, Vec3 to) const {
        SweepHit out;
        if ((to - from).lengthSquared() < 1e-12f) return out;
        btVector3 a = toBt(from), b = toBt(to);
        CapsuleSweep cb(self_, pushMass_, a, b);
        world_.convexSweepTest(&shape_, btTransform(btQuaternion::getIdentity(), a),
                               btTransform(btQuaternion::getIdentity(), b), cb);
        if (!cb.hasHit()) return out;
        out.hit = true;
        out.fraction = cb.m_closestHitFraction;
        // A hit without a usable normal is treated as level ground.
        out.normal = fromBt(cb.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : cb.m_hitNormalWorld.normalized());
        out.point = fromBt(cb.m_hitPointWorld);
        return out;
    }

    // The capsule's round bottom meets the edge of a step with a slanted normal. The surface
    // itself, just past the edge under the point of contact, says whether it can stand there.
    Vec3 surfaceUnder(const SweepHit& h) const {
        // Against the normal, level, is the way into the obstacle. The ray goes down 0.02 past the
        // contact, from 0.05 above it to 0.1 below, to meet the top of a step rather than its
        // edge.
        Vec3 inward{-h.normal.x, 0.0f, -h.normal.z};
        inward = inward.normalized() * 0.02f;
        btVector3 from = toBt(h.point + inward + Vec3{0, 0.05f, 0});
        btVector3 to = toBt(h.point + inward - Vec3{0, 0.1f, 0});
        GroundRay ray(self_, pushMass_, from, to);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit() || ray.m_hitNormalWorld.fuzzyZero()) return h.normal;
        return fromBt(ray.m_hitNormalWorld.normalized());
    }

    // Moves by `delta`, sliding along what it meets. Surfaces with an up component below
    // `wallBelow` are walls: the slide along them stays level.
    Vec3 slide(Vec3 pos, Vec3 delta, float wallBelow) const {
        for (int i = 0; i < kSlideIterations && delta.lengthSquared() > 1e-10f; ++i) {
            SweepHit h = sweep(pos, pos + delta);
            if (!h.hit) return pos + delta;
            // Stops at the contact and then backs off by the skin, so that the next sweep does not
            // start touching the surface.
            pos += delta * h.fraction + h.normal * kSkin;
            Vec3 rest = delta * (1.0f - h.fraction);
            Vec3 n = h.normal;
            if (n.y < wallBelow) {
                n.y = 0.0f;
                n = n.normalized();
                // A normal that points straight down has no level part, so there is no direction
                // to slide in.
                if (n.lengthSquared() == 0.0f) break;
            }
            // Takes out the part that goes into the surface. A rest of (1, 0, 1) against a wall
            // with normal (-1, 0, 0) leaves (0, 0, 1).
            delta = rest - n * dot(rest, n);
        }
        return pos;
    }

    Vec3 recover(Vec3 pos) const {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(&shape_));
        for (int i = 0; i < kRecoverIterations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            // Only what does not give way pushes the character out: static colliders and
            // kinematic bodies moving into it. Dynamic bodies are pushed by it instead.
            DeepestOverlap cb(self_, kNoDynamicBodies, probe);
            world_.contactTest(&probe, cb);
            if (cb.push.fuzzyZero()) break;
            // The depth is negative: at -0.03 the capsule moves 0.031, just clear of the contact.
            // The next pass looks for another overlap from there.
            pos += fromBt(cb.push) * (-cb.depth + 0.001f);
        }
        return pos;
    }

private:
    btCollisionWorld& world_;
    const BodyRecord& self_;
    const btConvexShape& shape_;
    float pushMass_;
};

// The first capsule along the Y axis whose shape has been built; moveCharacter's cast to a convex
// shape rests on this check.
const ColliderRecord* uprightCapsule(const BodyRecord& body) {
    for (const ColliderRecord* p : body.parts)
        if (p->shapeDesc && p->shapeDesc->kind == ShapeSpec::Kind::Capsule && p->shapeDesc->axis == 1 && p->shape) return p;
    return nullptr;
}

}  // namespace

bool moveCharacter(btCollisionWorld& world, BodyRecord& body, CharacterMotor& motor, CharacterState& st,
                   float gravityY, float dt) {
    const ColliderRecord* capsule = uprightCapsule(body);
    if (!capsule) {
        if (!st.warned) {
            motor.world().log().warning("character \"" + motor.gameObject().name() +
                                        "\": it needs an upright capsule collider (direction 1) on its body");
            st.warned = true;
        }
        return false;
    }
    Transform& t = motor.transform();
    Vec3 here = t.position();
    if (!isFinite(here) || !isFinite(t.rotation())) return false;
    Mover mover(world, body, *static_cast<const btConvexShape*>(capsule->shape.get()),
                finiteOr(motor.pushMass, 0.0f));

    float yaw = t.eulerAngles().y + motor.turnInput() * finiteOr(motor.turnSpeed, 0.0f) * dt;
    // Only the yaw is kept, so any tilt of the object is removed.
    Quat rotation = Quat::euler(0.0f, yaw, 0.0f);
    // Leads from the object's position to the capsule's centre. The sweeps work on the centre, and
    // the same offset is taken off again at the end.
    Vec3 offset = rotation * (fromBt(capsule->localPose.getOrigin()) + body.centerOfMass);
    Vec3 start = here + offset;
    // The least up component of a normal that can be stood on: 45 degrees gives about 0.707. The
    // clamp to 89 keeps it above zero, so a vertical surface counts as a wall at any setting.
    float wallBelow = std::cos(std::clamp(finiteOr(motor.slopeLimit, 45.0f), 0.0f, 89.0f) * kDegToRad);
    float stepOffset = std::max(finiteOr(motor.stepOffset, 0.0f), 0.0f);

    bool wasGrounded = st.grounded;
    // takeJump() stands first so that it is called in the air too, where its answer has no effect.
    bool jumped = motor.takeJump() && wasGrounded;
    if (jumped) st.verticalSpeed = std::max(finiteOr(motor.jumpSpeed, 0.0f), 0.0f);
    else if (wasGrounded) st.verticalSpeed = 0.0f;
    else st.verticalSpeed += gravityY * dt;
    bool walking = wasGrounded && !jumped;

    Vec3 pos = mover.recover(start);

    // Up: over a step, and the rise of a jump.
    float stepUp = walking ? stepOffset : 0.0f;
    float rise = st.verticalSpeed > 0.0f ? st.verticalSpeed * dt : 0.0f;
    float climbed = 0.0f;
    if (stepUp + rise > 0.0f) {
        float up = stepUp + rise;
        SweepHit h = mover.sweep(pos, pos + Vec3{0, up, 0});
        // Under a low ceiling the capsule rises only as far as there is room, less the skin.
        climbed = h.hit ? std::max(h.fraction * up - kSkin, 0.0f) : up;
        if (h.hit && rise > 0.0f) st.verticalSpeed = 0.0f;  // a ceiling
        pos.y += climbed;
    }

    // Along the input.
    Vec3 move = rotation * Vec3{motor.rightInput(), 0.0f, motor.forwardInput()} * (finiteOr(motor.speed, 0.0f) * dt);
    pos = mover.slide(pos, move, wallBelow);

    // Down: back from the step, the fall, and on the ground a step more to follow it down.
    float back = std::min(climbed, stepUp);
    // After a jump `stepUp` is 0, so `back` is 0 and the rise is not taken away again.
    float fall = st.verticalSpeed < 0.0f ? -st.verticalSpeed * dt : 0.0f;
    float snap = walking ? stepOffset : 0.0f;
    // With a step offset of 0.3 and free room above, a walking character sweeps 0.3 + 0 + 0.3 =
    // 0.6 down. Ground at its old level stops it halfway, and ground up to 0.3 lower is still
    // reached.
    float down = back + fall + snap;
    // Stays false in a rising jump, where there is nothing to go down and no sweep is made.
    st.grounded = false;
    if (down > 0.0f) {
        SweepHit h = mover.sweep(pos, pos - Vec3{0, down, 0});
        if (h.hit && h.normal.y < wallBelow) h.normal = mover.surfaceUnder(h);
        if (h.hit && h.normal.y >= wallBelow) {
            pos.y -= std::max(h.fraction * down - kSkin, 0.0f);
            st.grounded = true;
            st.verticalSpeed = 0.0f;
        } else if (h.hit && h.fraction * down < back + fall) {
            // Too steep to stand on: slide down along it.
            float drop = std::max(h.fraction * down - kSkin, 0.0f);
            pos.y -= drop;
            // No unit normal has a y below -2, so nothing is flattened as a wall here and the rest
            // of the drop can follow the slope down.
            pos = mover.slide(pos, Vec3{0, -(back + fall - drop), 0}, -2.0f);
        } else {
            // Nothing was met within the real drop, so the extra reach for following the ground is
            // not used.
            pos.y -= back + fall;
        }
    }

    t.setPosition(pos - offset);
    t.setRotation(rotation);
    // Measured from the position before the push out of overlaps, so the velocity includes that
    // push and what obstacles took away.
    motor.setMeasured(st.grounded, dt > 0.0f ? (pos - start) / dt : Vec3{});
    return true;
}

}  // namespace mb::bullet
