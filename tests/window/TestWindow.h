#pragma once
// Whether a test can open the game's window: on the display when there is one, else offscreen
// (Mesa's EGL, no X server). Why not when it can't (the test then skips).

#include <cstdlib>
#include <string>

#include "app/RunWindowed.h"

namespace mb::test {

inline bool windowForTest(std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return windowAvailable(whyNot);
}

}  // namespace mb::test
