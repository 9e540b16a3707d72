/*
 * Each function zeroes a whole SDL_Event, so that fields it doesn't set are never garbage, and
 * then fills in the type and the few fields that belong to it.
 */
#pragma once
// SDL events made by hand for the input, pointer and pause tests.

#include <SDL.h>

namespace mb::test {

inline SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event mouseButtonEvent(Uint32 type, Uint8 button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    return e;
}

inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID id = 0, float x = 0.0f, float y = 0.0f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, 0 to 1, not in pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace mb::test
