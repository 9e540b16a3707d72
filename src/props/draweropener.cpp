/*
 * Slides a drawer between two positions, switching on `opened`. start arms `testing`, and the
 * first update uses it up with one toggle through drawer.
 */
#include "props/draweropener.h"

#include "props/PropTween.h"

namespace mb {

namespace {
constexpr float kCloseSeconds = 0.5f;
}  // namespace

void draweropener::start() { testing = true; }

void draweropener::update() {
    if (!testing) return;
    drawer();
    testing = false;
}

void draweropener::drawer() {
    // From `opened` false, the first call slides to startlength over `speed`, the next to
    // endlength over 0.5 s.
    if (opened) {
        tweenPropAxis(gameObject(), PropMotion::Slide, a, endlength, kCloseSeconds);
        opened = false;
    } else {
        tweenPropAxis(gameObject(), PropMotion::Slide, a, startlength, speed);
        opened = true;
    }
}

void draweropener::reflect(TypeBuilder<draweropener>& t) {
    t.field("startlength", &draweropener::startlength)
        .field("endlength", &draweropener::endlength)
        .field("speed", &draweropener::speed)
        .field("opened", &draweropener::opened)
        .field("testing", &draweropener::testing)
        .field("a", &draweropener::a)
        .op("drawer", &draweropener::drawer);
}

}  // namespace mb
