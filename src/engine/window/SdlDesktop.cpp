/*
 * Hands the address to SDL_OpenURL and turns its result, 0 for success, into true or a logged
 * warning.
 */
#include "engine/window/SdlDesktop.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/Printable.h"

namespace mb {

bool SdlDesktop::openAddress(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log_.warning("could not open " + printable(url) + ": " + SDL_GetError());
    return false;
}

}  // namespace mb
