/*
 * Runs timed changes of one local coordinate or angle. add() records the start value and drops the
 * tween it replaces, advance() turns elapsed time into an eased value, and apply() writes that
 * value to the object's transform. All of them share the tweens_ list, which add() and the cancel
 * calls may resize, so callbacks must not run while advance() walks it. A finished or cancelled
 * tween leaves the list at once, and its id then counts as not running.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace mb {

namespace {

float& coordinate(Vec3& v, TweenAxis axis) {
    switch (axis) {
        case TweenAxis::X: return v.x;
        case TweenAxis::Y: return v.y;
        case TweenAxis::Z: break;
    }
    return v.z;
}

// An angle difference brought into (-180, 180].
float shortestTurn(float degrees) {
    // fmod keeps the sign of its argument, so d lies within (-360, 360) and one correction is
    // enough: 340 becomes -20, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

std::optional<TweenAxis> axisFromLetter(char letter) {
    switch (letter) {
        case 'x': case 'X': return TweenAxis::X;
        case 'y': case 'Y': return TweenAxis::Y;
        case 'z': case 'Z': return TweenAxis::Z;
        default: return std::nullopt;
    }
}

float easeValue(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::ElasticOut: {
            // A decaying sine of period 0.3 around the target.
            constexpr float kPeriod = 0.3f;
            // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0
            // without a jump. At t = 0.15 the sine is 1 and the result is about 1.35, the first
            // overshoot. The small remainder near t = 1 is cut off by the check above.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - kPeriod / 4.0f) * (2.0f * kPi) / kPeriod) +
                   1.0f;
        }
    }
    return t;
}

Tweens::Tweens(World& world) {
    // The system holds a pointer to this object, which must therefore stay at its address for as
    // long as the world runs the system.
    world.addSystem(SystemPhase::Tween, [this](World& w) { advance(w.time().deltaTime()); });
}

TweenId Tweens::moveLocal(GameObject& object, TweenAxis axis, float to, float seconds, Ease ease,
                          std::function<void()> onComplete) {
    return add(object, Kind::Move, axis, to, seconds, ease, std::move(onComplete));
}

TweenId Tweens::rotateLocal(GameObject& object, TweenAxis axis, float toDegrees, float seconds, Ease ease,
                            std::function<void()> onComplete) {
    return add(object, Kind::Rotate, axis, toDegrees, seconds, ease, std::move(onComplete));
}

TweenId Tweens::add(GameObject& object, Kind kind, TweenAxis axis, float to, float seconds, Ease ease,
                    std::function<void()> onComplete) {
    // A replaced tween is dropped without its onComplete being called.
    for (Tween& t : tweens_)
        if (t.object == &object && t.kind == kind && t.axis == axis) t.finished = true;
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });

    Tween t{};
    t.id = nextId_++;
    t.object = &object;
    t.kind = kind;
    t.axis = axis;
    t.to = to;
    t.duration = seconds > 0.0f ? seconds : 0.0f;
    t.ease = ease;
    t.onComplete = std::move(onComplete);
    Transform& tr = object.transform();
    if (kind == Kind::Move) {
        Vec3 p = tr.localPosition();
        t.from = coordinate(p, axis);
    } else {
        Vec3 e = tr.localEulerAngles();
        t.rest[0] = e.x;
        t.rest[1] = e.y;
        t.rest[2] = e.z;
        // The start is expressed relative to the target, so plain interpolation takes the short
        // way: from 350 to 10 the difference 340 becomes -20, and the turn runs from -10 to 10.
        t.from = to + shortestTurn(coordinate(e, axis) - to);
    }
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

void Tweens::apply(Tween& t, float value) {
    Transform& tr = t.object->transform();
    if (t.kind == Kind::Move) {
        Vec3 p = tr.localPosition();
        coordinate(p, t.axis) = value;
        tr.setLocalPosition(p);
    } else {
        // The angles are rebuilt from those saved at the start, not read back: one rotation has
        // several Euler triples, and a fresh conversion could switch to another one midway.
        Vec3 e{t.rest[0], t.rest[1], t.rest[2]};
        coordinate(e, t.axis) = value;
        tr.setLocalEulerAngles(e);
    }
}

void Tweens::advance(float seconds) {
    if (seconds <= 0.0f || tweens_.empty()) return;
    // Callbacks are collected and run after the loop and the clean-up, since one that starts or
    // cancels a tween changes tweens_ and would invalidate the iteration.
    std::vector<std::function<void()>> completed;
    for (Tween& t : tweens_) {
        if (t.finished) continue;
        if (!t.object) {
            t.finished = true;
            continue;
        }
        t.elapsed += seconds;
        // A duration of 0 counts as complete, which also avoids dividing by zero; such a tween
        // lands on the first step with positive time, not inside add().
        float fraction = t.duration > 0.0f ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
        if (fraction >= 1.0f) {
            apply(t, t.to);
            t.finished = true;
            if (t.onComplete) completed.push_back(std::move(t.onComplete));
        } else {
            apply(t, t.from + (t.to - t.from) * easeValue(t.ease, fraction));
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
    for (auto& done : completed) done();
}

void Tweens::cancel(TweenId id) {
    // The object keeps the value last applied, and onComplete is not called.
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void Tweens::cancelAll(const GameObject& object) {
    std::erase_if(tweens_, [&object](const Tween& t) { return t.object.get() == &object; });
}

bool Tweens::running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

bool Tweens::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&object](const Tween& t) { return t.object.get() == &object; });
}

}  // namespace mb
