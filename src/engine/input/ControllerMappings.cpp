/*
 * Reads the player's mapping file, filters it through selectMappings, hands each remaining line to
 * SDL and logs one summary of what was added, skipped and refused.
 */
#include "engine/input/ControllerMappings.h"

#include <SDL.h>

#include <system_error>

#include "engine/input/ControllerMappingText.h"
#include "platform/FileText.h"
#include "platform/Log.h"

namespace mb {

int addControllerMappings(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    // With the error code, status does not throw on file system errors. Only a file known to be
    // absent returns quietly; other failures go on to the read, whose failure is logged.
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) return 0;
    const std::string where = "input: the controller mappings \"" + file.string() + "\"";
    std::string text, why;
    if (!readFileText(file, kMaxMappingFileBytes, text, why)) {
        log.warning(where + " can't be read: it " + why);
        return 0;
    }
    const MappingSelection selection = selectMappings(text, SDL_GetPlatform());
    int added = 0, failed = 0;
    for (const std::string& mapping : selection.mappings) {
        int result = SDL_GameControllerAddMapping(mapping.c_str());
        // SDL answers 1 for a new mapping, 0 for an update of one it had and -1 for an error, so
        // updates enter neither count.
        if (result > 0) ++added;
        if (result < 0) ++failed;
    }
    std::string skipped = describeSkipped(selection);
    if (failed > 0) skipped += (skipped.empty() ? "" : ", ") + std::to_string(failed) + " refused by SDL";
    log.info("input: " + std::to_string(added) + " controller mappings from \"" + file.string() + "\"" +
             (skipped.empty() ? "" : " (skipped: " + skipped + ")"));
    return added;
}

}  // namespace mb
