#include "kit/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "kit/WaypointPath.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

namespace {
constexpr float kCrawl = 0.05f;        // metres per second: slower than this is standing
constexpr float kSameWay = 0.5f;       // cosine: another mover this close to our heading is ahead of us
}  // namespace

void WaypointMover::pause() {
    paused_ = true;
    current_ = 0.0f;
}

void WaypointMover::resume() { paused_ = false; }

void WaypointMover::start() {
    if (prepare()) place();
}

bool WaypointMover::prepare() {
    if (track_) return true;
    if (broken_) return false;
    auto fail = [this](const std::string& why) {
        broken_ = true;
        world().log().warning("path mover on \"" + gameObject().name() + "\" stands still: " + why);
        return false;
    };
    WaypointPath* p = path.get();
    if (!p) return fail("it has no path");
    if (!(speed > 0.0f) || !std::isfinite(speed))
        return fail("its speed must be above 0, not " + std::to_string(speed));
    if (!(acceleration > 0.0f) || !std::isfinite(acceleration))
        return fail("its acceleration must be above 0, not " + std::to_string(acceleration));
    if (!std::isfinite(lookAhead) || !std::isfinite(stopDistance) || !std::isfinite(rayOrigin.x) ||
        !std::isfinite(rayOrigin.y) || !std::isfinite(rayOrigin.z))
        return fail("its look-ahead ray has a value that is not a number");
    std::string problem;
    int dropped = 0;
    track_ = PathTrack::build(p->worldPoints(), p->loop, cornerRadius, problem, &dropped);
    if (!track_) return fail("the path \"" + p->gameObject().name() + "\": " + problem);
    if (dropped > 0)
        world().log().warning("path \"" + p->gameObject().name() + "\": " + std::to_string(dropped) +
                              " repeated point(s) left out");
    distance_ = track_->normalise(startDistance);
    cursor_ = 0;
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
    return true;
}

void WaypointMover::place() {
    PathTrack::Sample s = track_->at(distance_, cursor_);
    transform().setPositionAndRotation(s.position, Quat::lookRotation(s.direction, Vec3::up()));
}

void WaypointMover::fixedUpdate() {
    if (!prepare() || paused_ || finished_) {
        blocked_ = false;
        return;
    }
    const float dt = world().time().fixedDeltaTime();
    PathTrack::Sample here = track_->at(distance_, cursor_);
    float target = speed;
    if (std::optional<float> limit = path ? path->speedLimit(here.segment) : std::nullopt)
        target = std::min(target, *limit);

    blocked_ = false;
    if (lookAhead > 0.0f) {
        if (std::optional<float> gap = obstacleAhead()) {
            float free = *gap - stopDistance;
            float room = std::max(lookAhead - stopDistance, 0.1f);
            target = free <= 0.0f ? 0.0f : std::min(target, speed * free / room);
            if (target < kCrawl) target = 0.0f;
            blocked_ = true;
        }
    }
    current_ = current_ < target ? std::min(target, current_ + acceleration * dt) : target;
    if (current_ <= 0.0f) return;

    distance_ += current_ * dt;
    if (!track_->loop() && distance_ >= track_->length()) {
        distance_ = track_->length();
        finished_ = true;
        current_ = 0.0f;
    } else {
        distance_ = track_->normalise(distance_);
    }
    place();
}

std::optional<float> WaypointMover::obstacleAhead() {
    Vec3 origin = transform().transformPoint(rayOrigin);
    Vec3 forward = transform().forward();
    std::optional<float> nearest;
    for (const RaycastHit& hit : world().physics().raycastAll(origin, forward, lookAhead, false)) {
        Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        if (!body || &body->gameObject() == &gameObject()) continue;  // scenery, or ourselves
        if (body->gameObject().getComponent<PathMover>() && dot(body->transform().forward(), forward) < kSameWay)
            continue;  // a mover crossing or coming the other way
        if (!nearest || hit.distance < *nearest) nearest = hit.distance;
    }
    return nearest;
}

void WaypointMover::reflect(TypeBuilder<WaypointMover>& t) {
    t.base<PathMover>()
        .field("path", &WaypointMover::path)
        .field("speed", &WaypointMover::speed)
        .field("acceleration", &WaypointMover::acceleration)
        .field("cornerRadius", &WaypointMover::cornerRadius)
        .field("startDistance", &WaypointMover::startDistance)
        .field("lookAhead", &WaypointMover::lookAhead)
        .field("stopDistance", &WaypointMover::stopDistance)
        .field("rayOrigin", &WaypointMover::rayOrigin)
        .property("paused", &WaypointMover::isPaused, &WaypointMover::setPaused)
        .op("pause", &WaypointMover::pause)
        .op("resume", &WaypointMover::resume);
}

}  // namespace mb
