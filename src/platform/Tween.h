#pragma once
// The tweening library: moves or turns one local axis of an object to a target over a time, with
// an ease curve, in scaled game time.
//
//   world.service<Tweens>().moveLocal(camera, TweenAxis::X, 4.0f, 0.5f);              // linear
//   world.service<Tweens>().rotateLocal(door, TweenAxis::Y, 90.0f, 1.0f, Ease::ElasticOut);
//
// Tweens advance once per frame in the world's tween phase (after lateUpdate) by the frame's
// scaled step, so a time scale of 0 holds them. Only the tweened axis is written: the other two
// coordinates keep whatever they are (a move), or the values they had when the turn began (a turn).
// A tween starts from where the object is when it is asked for. A new tween of the same object,
// kind and axis replaces the running one and starts from where that one left the object; tweens
// of other axes run side by side. A tween whose object is destroyed is dropped.
// A turn goes the short way round to the target angle (a door at 350 degrees asked for 10 turns
// by 20 degrees, not 340).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Handle.h"

namespace mb {

class GameObject;
class World;

enum class TweenAxis { X, Y, Z };
enum class Ease { Linear, ElasticOut };

// The axis named by a letter 'x', 'y' or 'z' (either case); none for any other letter.
std::optional<TweenAxis> axisFromLetter(char letter);

// The eased progress for a time fraction t in 0..1: 0 at 0, 1 at 1. ElasticOut overshoots the
// target and settles on it.
float easeValue(Ease ease, float t);

// Names a running tween; 0 names none.
using TweenId = std::uint64_t;

class Tweens {
public:
    // Made by World::service<Tweens>(); adds the tween-phase system that advances the tweens.
    explicit Tweens(World& world);

    // Local position coordinate `axis` to `to` over `seconds`.
    TweenId moveLocal(GameObject& object, TweenAxis axis, float to, float seconds,
                      Ease ease = Ease::Linear, std::function<void()> onComplete = {});
    // Local rotation angle about `axis` (degrees, as local Euler angles) to `toDegrees`.
    TweenId rotateLocal(GameObject& object, TweenAxis axis, float toDegrees, float seconds,
                        Ease ease = Ease::Linear, std::function<void()> onComplete = {});

    void cancel(TweenId id);
    void cancelAll(const GameObject& object);
    bool running(TweenId id) const;
    bool isTweening(const GameObject& object) const;
    std::size_t count() const { return tweens_.size(); }

    // One step of `seconds` of scaled time (the tween phase calls this every frame). Tweens that
    // finish land exactly on their target, then their onComplete runs.
    void advance(float seconds);

private:
    enum class Kind { Move, Rotate };
    struct Tween {
        TweenId id;
        Ref<GameObject> object;
        Kind kind;
        TweenAxis axis;
        float from, to;
        float rest[3];  // a turn's Euler angles when it began (the untouched axes)
        float duration, elapsed;
        Ease ease;
        std::function<void()> onComplete;
        bool finished;
    };
    TweenId add(GameObject& object, Kind kind, TweenAxis axis, float to, float seconds, Ease ease,
                std::function<void()> onComplete);
    static void apply(Tween& t, float value);

    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace mb
