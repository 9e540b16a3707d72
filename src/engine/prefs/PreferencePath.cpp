/*
 * The first source with a value decides the path, and one from the command line or the environment
 * is taken as typed, without a look at the disk; nullopt is left for when none has one.
 */
#include "engine/prefs/PreferencePath.h"

namespace mb {

std::optional<std::filesystem::path> resolvePreferencePath(const std::optional<std::string>& commandLineValue,
                                                           const EnvLookup& env) {
    if (commandLineValue && !commandLineValue->empty()) return std::filesystem::path(*commandLineValue);
    if (const auto fromEnv = nonEmptyEnv(env, "MORPHBOT_PREFS")) return std::filesystem::path(*fromEnv);
    if (const auto folder = userFolder(UserFolder::Data, env)) return *folder / "prefs.sqlite3";
    return std::nullopt;
}

std::optional<std::filesystem::path> resolveCacheFolder(const EnvLookup& env) {
    return userFolder(UserFolder::Cache, env);
}

}  // namespace mb
