/*
 * Compares the shared player health with the previous frame's and turns a drop into a fading
 * image. start takes the current health first, so the first update does not flash for health lost
 * earlier.
 */
#include "combat/HitFlash.h"

#include <algorithm>

#include "combat/DamageManager.h"
#include "platform/World.h"

namespace mb {

void HitFlash::start() {
    lastHealth_ = DamageManager::playerHP;
    strength_ = 0.0f;
    show();
}

void HitFlash::update() {
    const std::int32_t now = DamageManager::playerHP;
    // A new drop restarts a fade under way. Otherwise, with FadeTime 0.3, a frame of 0.06 s takes
    // off 0.2; a FadeTime of 0 skips the division and ends the flash at the next update.
    if (now < lastHealth_) strength_ = 1.0f;
    else if (FadeTime > 0.0f) strength_ = std::max(0.0f, strength_ - world().time().unscaledDeltaTime() / FadeTime);
    else strength_ = 0.0f;
    lastHealth_ = now;
    show();
}

void HitFlash::show() {
    Image* image = flash.get();
    if (!image) return;
    image->color.a = strength_ * MaxAlpha;
    image->setEnabled(strength_ > 0.0f);
}

void HitFlash::reflect(TypeBuilder<HitFlash>& t) {
    t.field("flash", &HitFlash::flash).field("FadeTime", &HitFlash::FadeTime).field("MaxAlpha", &HitFlash::MaxAlpha);
}

}  // namespace mb
