#pragma once
// Capturing the mouse pointer for mouse look: a left click in the view (one the user interface
// did not take) captures it (SDL's relative mouse mode: the pointer is hidden and the mouse
// turns the camera without stopping at the screen's edge); Escape, the window losing focus, or
// the game not allowing it (paused, a result panel, touch controls in use) release it again.
// The click that captures is used up: it does not fire.
//
//   PointerCapture capture([](bool on) { return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0; });
//   ... per event, after the UI had its turn:  if (capture.handle(event)) continue;
//   ... per frame:                             capture.allow(world.time().timeScale() > 0);

#include <functional>

union SDL_Event;

namespace mb {

class PointerCapture {
public:
    // Turns the platform's relative mode on or off; false when it cannot.
    using SetRelative = std::function<bool(bool on)>;
    explicit PointerCapture(SetRelative setRelative) : setRelative_(std::move(setRelative)) {}

    // True when the event was used up by capturing.
    bool handle(const SDL_Event& e);
    // Whether the game lets the pointer be captured now; releases it when not.
    void allow(bool allowed);
    bool captured() const { return captured_; }
    void release();

private:
    bool capture();

    SetRelative setRelative_;
    bool captured_ = false;
    bool allowed_ = true;
};

}  // namespace mb
