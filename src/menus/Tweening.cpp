/*
 * Slides its object in when enabled and resets it when disabled.
 */
#include "menus/Tweening.h"

#include "platform/Tween.h"
#include "platform/World.h"

namespace mb {

void Tweening::onEnable() {
    world().service<Tweens>().moveLocal(gameObject(), TweenAxis::X, kShownX, kSlideTime, Ease::ElasticOut);
    world().log().info("guns");
}

void Tweening::onDisable() {
    // Cancelled before the position is set, so that a slide still running cannot move the panel
    // away from its hidden place.
    world().service<Tweens>().cancelAll(gameObject());
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({kHiddenX, p.y, 0.0f});
}

void Tweening::reflect(TypeBuilder<Tweening>&) {}

}  // namespace mb
