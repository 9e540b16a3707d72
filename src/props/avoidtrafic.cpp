/*
 * Stops a car when a player collider enters its zone and lets it go after one leaves. Entering
 * sounds the horn and calls stop1, which pauses the path mover; leaving schedules play1, which
 * resumes it. `walk` is shared with rotatetyre, which reads it in its update to decide whether the
 * tyres turn.
 */
#include "props/avoidtrafic.h"

#include "platform/PathMover.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "props/playhorn.h"

namespace mb {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr float kDriveOnDelay = 1.0f;
}  // namespace

void avoidtrafic::start() {
    // Replaces whatever value the scene data gave `walk`.
    walk = true;
    mover();  // says once now when the car can't be held
}

void avoidtrafic::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    // Looked up afresh on each entry, so a horn set in the scene data is overwritten. Without one
    // the car still stops.
    horn = world().find("horn");
    playhorn* sound = horn ? horn->getComponent<playhorn>() : nullptr;
    if (sound) sound->playhorn1();
    else world().log().warning("traffic zone \"" + gameObject().name() + "\": no active \"horn\" object with a playhorn");
    stop1();
}

void avoidtrafic::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    walk = true;
    invoke("play1", kDriveOnDelay);
}

void avoidtrafic::stop1() {
    walk = false;
    // A drive-on still pending from an earlier exit would start the car with the player in front.
    cancelInvoke("play1");
    if (PathMover* m = mover()) m->pause();
}

void avoidtrafic::play1() {
    if (PathMover* m = mover()) m->resume();
}

PathMover* avoidtrafic::mover() {
    PathMover* m = car ? car->getComponent<PathMover>() : nullptr;
    // stop1 and play1 come through here on each pass of the player, so the flag keeps the log to
    // one warning.
    if (!m && !warned_) {
        warned_ = true;
        world().log().warning("traffic zone \"" + gameObject().name() + "\": its car " +
                              (car ? "\"" + car->name() + "\" has no path mover" : std::string("is not set")) +
                              "; it stands still");
    }
    return m;
}

void avoidtrafic::reflect(TypeBuilder<avoidtrafic>& t) {
    t.field("horn", &avoidtrafic::horn)
        .field("car", &avoidtrafic::car)
        .field("walk", &avoidtrafic::walk)
        .op("stop1", &avoidtrafic::stop1)
        .op("play1", &avoidtrafic::play1);
}

}  // namespace mb
