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
#include <functional>
#include <optional>
#include <string>

namespace mb {

// Looks up an environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::optional<std::filesystem::path> resolvePreferencePath(const std::optional<std::string>& commandLineValue,
                                                           const EnvLookup& env);

// The per-user cache folder of the game: $XDG_CACHE_HOME/morphbot (when absolute), else
// $HOME/.cache/morphbot; nullopt with neither.
std::optional<std::filesystem::path> resolveCacheFolder(const EnvLookup& env);

// The process's own environment (std::getenv).
std::optional<std::string> processEnv(const std::string& name);

}  // namespace mb
