/*
 * Turns an axis letter into a tween axis and asks the world's tween service for a linear turn or
 * slide.
 */
#include "props/PropTween.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace mb {

void tweenPropAxis(GameObject& object, PropMotion motion, const std::string& letter, float to, float seconds) {
    // The length test keeps letter[0] off an empty string; a longer one such as "xy" gives no axis
    // either.
    std::optional<TweenAxis> axis = letter.size() == 1 ? axisFromLetter(letter[0]) : std::nullopt;
    if (!axis) return;
    Tweens& tweens = object.world().service<Tweens>();
    if (motion == PropMotion::Turn) tweens.rotateLocal(object, *axis, to, seconds, Ease::Linear);
    else tweens.moveLocal(object, *axis, to, seconds, Ease::Linear);
}

}  // namespace mb
