/*
 * Tips a person over when a vehicle hits them and stands them up again later. onTriggerEnter
 * filters the hits and passes the relative velocity to fall, which stores the pose, stops path and
 * animators, starts the tweens and schedules getup. getup undoes this from the stored state, so
 * that state must be taken before the tweens move anything.
 */
#include "props/Knockdown.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/PathMover.h"
#include "platform/Physics.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {

namespace {
constexpr float kFallSeconds = 0.35f;
constexpr float kLyingLift = 0.2f;  // metres: the body lies on the ground, not half in it
}  // namespace

void Knockdown::onTriggerEnter(Collider& other) {
    if (down_ || other.isTrigger) return;
    Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->gameObject().getComponent<VehicleController>()) return;
    Vec3 velocity = body->velocity();
    if (const Rigidbody* own = gameObject().getComponent<Rigidbody>()) velocity = velocity - own->velocity();
    // Written as a negated >= so that a NaN speed is rejected as well.
    if (!(velocity.length() >= minImpactSpeed)) return;
    fall(velocity);
}

void Knockdown::fall(Vec3 vehicleVelocity) {
    down_ = true;
    standPosition_ = transform().position();
    standRotation_ = transform().rotation();
    PathMover* mover = gameObject().getComponent<PathMover>();
    // A mover that was already paused before the hit must not be started by getup.
    resume_ = mover && !mover->isPaused();
    if (mover) mover->pause();
    setWalking(false);

    // Tip away from the vehicle: forwards or backwards about the person's own x axis, or to a side
    // about its z axis, whichever the hit's way is closer to.
    Vec3 way = transform().rotation().inverse() * vehicleVelocity;
    // `way` is in the person's own frame: (6, 0, 2) is mostly sideways, so the body rolls to -90
    // about z; (1, 0, 6) pitches it to 90 about x.
    Tweens& tweens = world().service<Tweens>();
    if (std::fabs(way.x) > std::fabs(way.z))
        tweens.rotateLocal(gameObject(), TweenAxis::Z, way.x > 0 ? -90.0f : 90.0f, kFallSeconds);
    else
        tweens.rotateLocal(gameObject(), TweenAxis::X, way.z > 0 ? 90.0f : -90.0f, kFallSeconds);
    tweens.moveLocal(gameObject(), TweenAxis::Y, transform().localPosition().y + kLyingLift, kFallSeconds);
    // A negative or non-finite time becomes 0, so the person can't be left lying for good.
    invoke("getup", std::isfinite(lieSeconds) && lieSeconds > 0.0f ? lieSeconds : 0.0f);
}

void Knockdown::getup() {
    if (!down_) return;
    down_ = false;
    // Cancelled first: with a lie time under the 0.35 s fall, a running tween would move the
    // restored pose again.
    world().service<Tweens>().cancelAll(gameObject());
    transform().setPositionAndRotation(standPosition_, standRotation_);
    setWalking(true);
    if (resume_)
        if (PathMover* mover = gameObject().getComponent<PathMover>()) mover->resume();
}

void Knockdown::setWalking(bool on) {
    for (Animator* a : gameObject().getComponentsInChildren<Animator>(true)) a->setEnabled(on);
}

void Knockdown::reflect(TypeBuilder<Knockdown>& t) {
    t.field("minImpactSpeed", &Knockdown::minImpactSpeed)
        .field("lieSeconds", &Knockdown::lieSeconds)
        .op("getup", &Knockdown::getup);
}

}  // namespace mb
