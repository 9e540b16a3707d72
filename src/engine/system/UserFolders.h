#pragma once
// The per-user folders of the XDG base directory rules, and the environment they are read from.
//
//   data    $XDG_DATA_HOME/morphbot,   else $HOME/.local/share/morphbot   (progress)
//   state   $XDG_STATE_HOME/morphbot,  else $HOME/.local/state/morphbot   (logs, window state)
//   config  $XDG_CONFIG_HOME/morphbot, else $HOME/.config/morphbot        (the player's own files)
//   cache   $XDG_CACHE_HOME/morphbot,  else $HOME/.cache/morphbot         (the baked font atlas)
//
// An XDG variable counts only when it holds an absolute path; an empty value counts as not set.
// Without it and without HOME there is no such folder (nullopt).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mb {

// Looks up an environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment (std::getenv).
std::optional<std::string> processEnv(const std::string& name);

// An environment value, with an empty one counted as not set.
std::optional<std::string> nonEmptyEnv(const EnvLookup& env, const std::string& name);

enum class UserFolder { Data, State, Config, Cache };

// The game's own folder of that kind (not created).
std::optional<std::filesystem::path> userFolder(UserFolder kind, const EnvLookup& env);

}  // namespace mb
