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
constexpr float kCrossing = -0.5f;     // cosine: down to this a mover crosses our way; below, it comes towards us
constexpr float kCrossingPatience = 1.5f;  // seconds of standing for crossing movers before driving on through
constexpr float kPassingDistance = 10.0f;  // metres after that in which crossing movers don't count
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
        !std::isfinite(rayOrigin.y) || !std::isfinite(rayOrigin.z) || !std::isfinite(rayWidth))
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
    hits_.reserve(8);  // what a look ahead finds, without growing while it drives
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
        bool crossing = false;
        if (std::optional<float> gap = obstacleAhead(passing_ <= 0.0f, crossing)) {
            float free = *gap - stopDistance;
            float room = std::max(lookAhead - stopDistance, 0.1f);
            target = free <= 0.0f ? 0.0f : std::min(target, speed * free / room);
            if (target < kCrawl) target = 0.0f;
            blocked_ = true;
        }
        // Standing only for crossing traffic: after a while drive on through, as the other may be
        // standing for this one.
        crossingWait_ = blocked_ && crossing && target <= 0.0f ? crossingWait_ + dt : 0.0f;
        if (crossingWait_ >= kCrossingPatience) {
            crossingWait_ = 0.0f;
            passing_ = kPassingDistance;
        }
    }
    current_ = current_ < target ? std::min(target, current_ + acceleration * dt) : target;
    if (current_ <= 0.0f) return;

    passing_ = std::max(passing_ - current_ * dt, 0.0f);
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

std::optional<float> WaypointMover::obstacleAhead(bool countCrossing, bool& crossing) {
    // The rays run from level with the mover's own middle, so that a body already reaching past
    // the front (another mover that merged in beside it) counts too, as a way of less than none.
    const float front = std::max(rayOrigin.z, 0.0f);
    const Vec3 forward = transform().forward();
    const float side = rayWidth > 0.0f && std::isfinite(rayWidth) ? 0.5f * rayWidth : 0.0f;
    std::optional<float> nearest;
    for (float x : {0.0f, -side, side}) {
        Vec3 origin = transform().transformPoint({rayOrigin.x + x, rayOrigin.y, rayOrigin.z - front});
        world().physics().raycastAll(origin, forward, lookAhead + front, false, hits_);
        for (const RaycastHit& hit : hits_) {
            Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
            if (!body || &body->gameObject() == &gameObject()) continue;  // scenery, or ourselves
            bool crosses = false;
            if (body->gameObject().getComponent<PathMover>()) {
                float way = dot(body->transform().forward(), forward);
                if (way < kCrossing) continue;  // coming the other way: it keeps to its own lane
                crosses = way < kSameWay;
                // Of two crossing movers that see each other, the one that stood first lets the other by.
                const WaypointMover* other = body->gameObject().getComponent<WaypointMover>();
                if (crosses && (!countCrossing || (other && other->givingWay()))) continue;
            }
            float gap = hit.distance - front;
            if (!nearest || gap < *nearest) {
                nearest = gap;
                crossing = crosses;
            }
        }
        if (side == 0.0f) break;  // one ray down the middle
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
        .field("rayWidth", &WaypointMover::rayWidth)
        .property("paused", &WaypointMover::isPaused, &WaypointMover::setPaused)
        .op("pause", &WaypointMover::pause)
        .op("resume", &WaypointMover::resume);
}

}  // namespace mb
