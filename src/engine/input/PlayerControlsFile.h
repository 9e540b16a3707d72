#pragma once
// The player's own controls (platform/InputControls.h) in $XDG_CONFIG_HOME/morphbot/input.json
// (else ~/.config/morphbot/input.json). It overrides the shipped map action by action:
//
//   {
//     "actions": {"fire": ["key:g", "mouse:left", "pad:righttrigger"], "jump": ["key:space", "pad:a"]},
//     "invertY": true,
//     "lookSensitivity": 1.5
//   }
//
// An action named there takes those keys, mouse buttons and pad buttons instead of the shipped
// ones (its touch controls stay). Reading is forgiving: a file that is not a JSON object is named
// in the log and ignored; an unknown action, a key that does not exist, a binding given twice or
// one that another action of its group (or the move keys) already has is logged and ignored, and
// the rest applies. Writing keeps only what differs from the shipped map, and writes the file whole
// (engine/system/PrivateFiles.h).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/UserFolders.h"
#include "platform/InputControls.h"

namespace mb {

std::optional<std::filesystem::path> playerControlsFile(const EnvLookup& env);

// `origin` names the file in the problems; each problem is one line for the log.
PlayerControls parsePlayerControls(const std::string& text, const std::string& origin, const InputMap& shipped,
                                   std::vector<std::string>& problems);
// A missing file is the shipped controls, with no problem.
PlayerControls readPlayerControls(const std::filesystem::path& file, const InputMap& shipped,
                                  std::vector<std::string>& problems);

std::string formatPlayerControls(const PlayerControls& controls, const InputMap& shipped);
bool writePlayerControls(const std::filesystem::path& file, const PlayerControls& controls, const InputMap& shipped,
                         std::string& error);

}  // namespace mb
