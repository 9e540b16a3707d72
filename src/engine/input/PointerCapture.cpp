/*
 * Switches relative mouse mode from SDL events and the game's permission, calling the platform
 * only when the captured state is to change.
 */
#include "engine/input/PointerCapture.h"

#include <SDL.h>

namespace mb {

bool PointerCapture::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A left click while already captured is not used up, so the caller can pass it on.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || captured_) return false;
            return capture();
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) release();
            return false;
        case SDL_FINGERDOWN:
            release();  // a touch screen: the on-screen controls take over
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) release();
            return false;
        default: return false;
    }
}

void PointerCapture::allow(bool allowed) {
    allowed_ = allowed;
    if (!allowed_) release();
}

bool PointerCapture::capture() {
    // The state changes only after the platform agreed, so a failed switch leaves the pointer free
    // and the click unused.
    if (!allowed_ || !setRelative_ || !setRelative_(true)) return false;
    captured_ = true;
    return true;
}

void PointerCapture::release() {
    if (!captured_) return;
    captured_ = false;
    if (setRelative_) setRelative_(false);
}

}  // namespace mb
