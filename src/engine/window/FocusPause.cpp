/*
 * Turns SDL window events into a pause and swallows input until a press ends it. Window events
 * change the state but are passed on; while paused, presses, releases and motion are taken, and
 * other types, such as SDL_QUIT, still reach the caller.
 */
#include "engine/window/FocusPause.h"

#include <SDL.h>

namespace mb {

bool FocusPause::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: pause(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                pause();
                away_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: away_ = false; break;
            default: break;
        }
        return false;  // the window's own handling still sees it
    }
    if (!paused_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            // A press that arrives while the window is minimised or hidden is taken too, but
            // leaves the pause on.
            if (!away_) paused_ = false;
            return true;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
            return true;  // nothing of the game's moves while it is paused
        default: return false;
    }
}

}  // namespace mb
