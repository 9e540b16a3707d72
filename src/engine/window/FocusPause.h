#pragma once
// The engine's pause for a window in the background: when the window loses the keyboard focus or
// is minimised or hidden, the game's world stops advancing; it goes on when the player, back in
// the window, presses a key, clicks or presses a gamepad button. The event that resumes is taken
// by the pause (a click that brings the game back does not also fire); a key that resumes and
// stays held counts as held though not as a press (the caller hands it to
// InputSystem::holdKeyQuietly), so that holding W to come back drives on. This is separate from the
// game's own pause panel, and a run that counts its frames (screenshots, measurements) never
// pauses.
//
//   FocusPause pause;
//   ... every SDL event: if (pause.handleEvent(e)) continue;   // taken by the pause
//   if (pause.paused()) draw the last picture with kTitle and kHint on top; else world.frame(step);

union SDL_Event;

namespace mb {

class FocusPause {
public:
    static constexpr const char* kTitle = "Paused";
    static constexpr const char* kHint = "Press any key, click or press a gamepad button to go on";

    explicit FocusPause(bool enabled = true) : enabled_(enabled) {}

    bool paused() const { return paused_; }
    // True when the event was taken by the pause (the game should not see it).
    bool handleEvent(const SDL_Event& e);
    void pause() { paused_ = enabled_; }

private:
    bool enabled_;
    bool paused_ = false;
    bool away_ = false;  // the window is minimised or hidden: nothing resumes until it is back
};

}  // namespace mb
