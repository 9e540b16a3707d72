#include "props/dooropener.h"

#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "props/PropTween.h"

namespace mb {

namespace {
constexpr const char* kAgentTag = "Emerald AI";
constexpr float kCloseDelay = 3.0f;
}  // namespace

void dooropener::start() { testing = true; }

void dooropener::update() {
    if (!testing) return;
    openercloser();
    testing = false;
}

void dooropener::openercloser() {
    float target = opened ? endangle : startangle;
    tweenPropAxis(gameObject(), PropMotion::Turn, a, target, speed);
    opened = !opened;
}

void dooropener::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kAgentTag)) return;
    openercloser();
    world().log().info("door \"" + gameObject().name() + "\": \"" + other.gameObject().name() + "\" comes through");
}

void dooropener::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(kAgentTag)) return;
    openercloser();
    invoke("closedoor", kCloseDelay);
}

void dooropener::closedoor() {
    Animator* animator = gameObject().getComponent<Animator>();
    if (!animator) {
        world().log().warning("door \"" + gameObject().name() + "\" has no Animator to play \"door1\"");
        return;
    }
    animator->play("door1");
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
