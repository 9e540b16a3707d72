#pragma once
// Game controller mappings beyond SDL's own database: the player's file
// ~/.config/morphbot/gamecontrollerdb.txt, in the format of SDL's gamecontrollerdb.txt, read as
// ControllerMappingText.h tells (this system's lines only, the last line of each controller, the
// file and its lines bounded). SDL itself also reads the SDL_GAMECONTROLLERCONFIG variable
// (mappings) and SDL_GAMECONTROLLERCONFIG_FILE (a file). Call after the game controllers are
// initialised and before their events are handled, so that a pad plugged in is recognised with
// its mapping.

#include <filesystem>
#include <string>

namespace mb {

class Log;

// Adds the mappings of `file` when it exists; logs how many, or why they could not be read.
// Returns the number added (0 when there is no file).
int addControllerMappings(const std::filesystem::path& file, Log& log);

}  // namespace mb
