// One physics step on Bullet: characters moved, bodies prepared, vehicles driven, the world
// stepped and its poses written back to the game's transforms.
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletCharacter.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletVehicle.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace mb::bullet {
namespace {

constexpr float kTeleportDistance = 5.0f;  // a kinematic body that jumps further is teleported

// Bullet damps by (1 - d) per second; the game's drag slows by 1 / (1 + drag * dt) per step.
float dampingOf(float drag) {
    // Written as a negated test so that NaN, like zero and negative drag, means no damping.
    if (!(drag > 0.0f)) return 0.0f;
    // The slowdown of one step is raised to the number of steps in a second. If the step were 0.02
    // s, drag 1 would keep (1 / 1.02)^50, about 0.37 of the speed per second, so the damping would
    // be about 0.63.
    float perSecond = std::pow(1.0f / (1.0f + drag * Time::kFixedStep), 1.0f / Time::kFixedStep);
    return std::clamp(1.0f - perSecond, 0.0f, 1.0f);
}

bool isZero(Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

// ---- each step ----------------------------------------------------------------------------

void BulletWorld::step(float dt) {
    if (!(dt > 0.0f)) return;
    // Must come first: the calls below rely on each record having a Bullet body with its current
    // shape, and on records of departed objects being gone.
    sync();
    moveCharacters(dt);
    prepareBodies();
    driveVehicles(dt);
    // With zero substeps Bullet advances once by exactly dt and keeps no remainder, so writeBack
    // reads simulated poses and not interpolated ones.
    dynamics_->stepSimulation(dt, 0, dt);
    // Bullet computes its bounding boxes before it moves the bodies, so they lag behind the poses
    // until refreshBounds runs.
    boundsStale_ = true;
    writeBack();
    sendEvents();
}

void BulletWorld::refreshBounds() {
    if (!boundsStale_) return;
    dynamics_->updateAabbs();
    boundsStale_ = false;
}

void BulletWorld::moveCharacters(float dt) {
    bool boundsFresh = false;
    float gravityY = finiteOr(world_.physics().gravity.y, 0.0f);
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        // Dropping the state here means that a motor switched off and on again starts with a fresh
        // CharacterState.
        if (!b.inWorld || !b.kinematic || !motorLive(b)) {
            b.character.reset();
            continue;
        }
        // The boxes are brought up to date before the first character only, so a world without
        // characters does not pay for it.
        if (!boundsFresh) {
            refreshBounds();
            boundsFresh = true;
        }
        if (!b.character) b.character = std::make_unique<CharacterState>();
        moveCharacter(*dynamics_, b, *b.motor.get(), *b.character, gravityY, dt);
    }
}

void BulletWorld::prepareBodies() {
    Vec3 g = finiteOr(world_.physics().gravity, Vec3::zero());
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.ref;
        Rigidbody::Pending& pending = rb.pending();
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        // A body whose transform is not finite keeps the pose Bullet last had for it.
        bool placeableNow = isFinite(pos) && isFinite(rot);
        if (b.kinematic && placeableNow) {
            // Bullet gives the body the velocity of the move from its last pose to this one.
            btTransform frame = toBt(pos + rot * b.centerOfMass, rot);
            bool jump = (frame.getOrigin() - body.getWorldTransform().getOrigin()).length() > kTeleportDistance;
            body.setWorldTransform(frame);
            // With both poses equal Bullet derives no velocity from the move, so a jump of 6 m
            // does not hurl away whatever the body touches.
            if (jump) body.setInterpolationWorldTransform(frame);
        } else if (!b.kinematic) {
            // writeBack remembers the pose it left in the transform; a difference means that the
            // game has moved the body since. Setting the pose without this test would wake
            // sleeping bodies every step.
            if (placeableNow && (!(pos == b.writtenPosition) || !(rot == b.writtenRotation))) {
                body.setCenterOfMassTransform(toBt(pos + rot * b.centerOfMass, rot));
                body.activate(true);
            }
            if (pending.velocitySet && isFinite(rb.velocity())) {
                body.setLinearVelocity(toBt(rb.velocity()));
                body.activate(true);
            }
            if (pending.angularVelocitySet && isFinite(rb.angularVelocity())) {
                body.setAngularVelocity(toBt(rb.angularVelocity()));
                body.activate(true);
            }
            bool pushed = !isZero(pending.force) || !isZero(pending.torque) || !isZero(pending.impulse) ||
                          !isZero(pending.angularImpulse);
            // One value that is not finite discards all four pushes, since it would spread through
            // the body's velocity.
            if (pushed && isFinite(pending.force) && isFinite(pending.torque) && isFinite(pending.impulse) &&
                isFinite(pending.angularImpulse)) {
                body.applyCentralForce(toBt(pending.force));
                body.applyTorque(toBt(pending.torque));
                body.applyCentralImpulse(toBt(pending.impulse));
                body.applyTorqueImpulse(toBt(pending.angularImpulse));
                body.activate(true);
            }
            Vec3 gravity = rb.useGravity ? g : Vec3::zero();
            if (!b.gravity || !(*b.gravity == gravity)) {
                body.setGravity(toBt(gravity));
                b.gravity = gravity;
            }
            if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
                body.setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
                b.drag = rb.drag;
                b.angularDrag = rb.angularDrag;
            }
        }
        // Cleared for kinematic bodies too, and also when a request was rejected, so nothing old
        // is applied in a later step.
        pending = {};
        // Velocities set above and impulses are already included here; forces are not, because
        // Bullet integrates them during the step.
        b.velocityBefore = fromBt(body.getLinearVelocity());
    }
}

void BulletWorld::driveVehicles(float dt) {
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        VehicleController* vc = b.vehicleController.get();
        std::vector<WheelSpec>& wheels = wheelScratch_;
        wheels.clear();
        if (vc && b.inWorld && !b.kinematic) wheelsOf(b, wheels);
        if (wheels.empty()) {
            if (b.vehicle) {
                b.vehicle.reset();
                // Without this the controller would keep the speed and wheel count of its last
                // step on wheels.
                if (vc) vc->setMeasured(0.0f, 0);
            }
            continue;
        }
        if (!b.vehicle || b.vehicle->wheels() != wheels) {
            // The old rig must go before the new one is made: its destructor sets the chassis to
            // ACTIVE_TAG, which would otherwise undo the DISABLE_DEACTIVATION set by the new rig's
            // constructor.
            b.vehicle.reset();
            b.vehicle = std::make_unique<VehicleRig>(*dynamics_, b, wheels);
        }
        b.vehicle->drive(*vc, finiteOr(world_.physics().gravity, Vec3::zero()), dt);
    }
}

void BulletWorld::writeBack() {
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.ref;
        rb.setSimulatedVelocity(fromBt(body.getLinearVelocity()), fromBt(body.getAngularVelocity()));
        if (b.vehicle)
            if (VehicleController* vc = b.vehicleController.get()) b.vehicle->measure(*vc);
        if (b.kinematic) continue;
        bool active = body.isActive();
        if (!active && b.asleep) continue;  // asleep since the last write: nothing moved
        // The step in which a body falls asleep still writes its final pose; the skip above starts
        // with the next one.
        b.asleep = !active;
        const btTransform& w = body.getWorldTransform();
        Quat rot = fromBt(w.getRotation());
        Vec3 pos = fromBt(w.getOrigin()) - rot * b.centerOfMass;
        Transform& t = rb.transform();
        t.setPosition(pos);
        t.setRotation(rot);
        // Read back instead of keeping pos, because the transform may return slightly different
        // numbers, which prepareBodies would take for a move by the game.
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
    }
}

}  // namespace mb::bullet
