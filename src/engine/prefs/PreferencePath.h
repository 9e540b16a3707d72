#pragma once
// Where the preferences file lives. In order of priority:
//   1. the command line's `--prefs PATH`,
//   2. the environment variable MORPHBOT_PREFS,
//   3. the per-user data folder: $XDG_DATA_HOME/morphbot/prefs.sqlite3, else
//      $HOME/.local/share/morphbot/prefs.sqlite3.
// An empty value counts as not given. XDG_DATA_HOME is used only when it is an absolute path, as
// the XDG base directory rules ask. With none of these (no HOME either) there is no place for the
// file and the caller runs on a memory store.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/system/UserFolders.h"

namespace mb {

std::optional<std::filesystem::path> resolvePreferencePath(const std::optional<std::string>& commandLineValue,
                                                           const EnvLookup& env);

// The per-user cache folder of the game: $XDG_CACHE_HOME/morphbot (when absolute), else
// $HOME/.cache/morphbot; nullopt with neither.
std::optional<std::filesystem::path> resolveCacheFolder(const EnvLookup& env);

}  // namespace mb
