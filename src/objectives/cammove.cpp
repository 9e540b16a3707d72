/*
 * Steps a cursor through a list and starts one tween on each call that finds both its target and
 * its camera.
 */
#include "objectives/cammove.h"

#include "platform/Tween.h"
#include "platform/World.h"

namespace mb {

void cammove::start() { movingCam(); }

void cammove::movingCam() {
    if (trucks.empty()) return;
    if (index < 0 || index >= static_cast<std::int32_t>(trucks.size())) index = 0;  // the list shrank
    GameObject* target = trucks[static_cast<std::size_t>(index)].get();
    if (!target) return;
    GameObject* cam = mCam.get();
    if (!cam) return;
    world().service<Tweens>().moveLocal(*cam, TweenAxis::X, target->transform().localPosition().x, kGlideTime,
                                        Ease::Linear);
    // With three trucks the cursor runs 0, 1, 2 and back to 0; a call that returned early leaves
    // it in place.
    ++index;
    if (index >= static_cast<std::int32_t>(trucks.size())) index = 0;
}

void cammove::reflect(TypeBuilder<cammove>& t) {
    t.field("mCam", &cammove::mCam).field("trucks", &cammove::trucks).op("movingCam", &cammove::movingCam);
}

}  // namespace mb
