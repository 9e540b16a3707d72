/*
 * Swings a door between two angles. start checks that the door has what it needs and arms
 * `testing`; the first update then makes one toggle, and later ones come from agents crossing the
 * trigger or from the bound op. Toggles go through openercloser, which does nothing once `broken_`
 * is set.
 */
#include "props/dooropener.h"

#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "props/PropTween.h"

namespace mb {

namespace {
constexpr const char* kAgentTag = "Emerald AI";
constexpr float kCloseDelay = 3.0f;
constexpr const char* kCloseState = "door1";

bool hasState(const GameObject& o, const std::string& name) {
    for (const AnimationState* s : o.getComponents<AnimationState>())
        if (s->state == name) return true;
    return false;
}
}  // namespace

void dooropener::start() {
    testing = true;
    // Both the Animator and the state are needed, since closedoor plays that state by name.
    if (gameObject().getComponent<Animator>() && hasState(gameObject(), kCloseState)) return;
    broken_ = true;
    world().log().warning("door \"" + gameObject().name() + "\" stands still: it has no Animator with a state \"" +
                          kCloseState + "\"");
}

void dooropener::update() {
    if (!testing) return;
    openercloser();
    // Cleared for a broken door too, so update goes idle after one pass.
    testing = false;
}

void dooropener::openercloser() {
    if (broken_) return;
    // `opened` is read before it is flipped: starting at false, the first toggle turns to
    // startangle and sets it, the second turns to endangle and clears it.
    float target = opened ? endangle : startangle;
    tweenPropAxis(gameObject(), PropMotion::Turn, a, target, speed);
    opened = !opened;
}

void dooropener::onTriggerEnter(Collider& other) {
    if (broken_ || !other.gameObject().compareTag(kAgentTag)) return;
    openercloser();
    world().log().info("door \"" + gameObject().name() + "\": \"" + other.gameObject().name() + "\" comes through");
}

void dooropener::onTriggerExit(Collider& other) {
    if (broken_ || !other.gameObject().compareTag(kAgentTag)) return;
    openercloser();
    // The toggle starts the tween at once; the animator state follows after the delay.
    invoke("closedoor", kCloseDelay);
}

void dooropener::closedoor() {
    if (Animator* animator = broken_ ? nullptr : gameObject().getComponent<Animator>()) animator->play(kCloseState);
}

void dooropener::reflect(TypeBuilder<dooropener>& t) {
    t.field("startangle", &dooropener::startangle)
        .field("endangle", &dooropener::endangle)
        .field("speed", &dooropener::speed)
        .field("opened", &dooropener::opened)
        .field("testing", &dooropener::testing)
        .field("a", &dooropener::a)
        .op("openercloser", &dooropener::openercloser)
        .op("closedoor", &dooropener::closedoor);
}

}  // namespace mb
