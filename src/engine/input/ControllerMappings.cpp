#include "engine/input/ControllerMappings.h"

#include <SDL.h>

#include <system_error>

#include "platform/Log.h"

namespace mb {

int addControllerMappings(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    // SDL would take the size of anything else (a folder) for the length of a file to read.
    if (!std::filesystem::is_regular_file(file, ec)) {
        log.warning("input: the controller mappings \"" + file.string() + "\" can't be read: not a file");
        return 0;
    }
    int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0) {
        log.warning("input: the controller mappings in \"" + file.string() + "\" can't be read: " + SDL_GetError());
        return 0;
    }
    log.info("input: " + std::to_string(added) + " controller mappings from \"" + file.string() + "\"");
    return added;
}

}  // namespace mb
