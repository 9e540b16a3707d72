#include "engine/prefs/PreferencePath.h"

#include <cstdlib>

namespace mb {

namespace {

std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

// `inFolder` under the XDG base folder named by `xdgVariable` (when absolute), else under the
// fallback below $HOME.
std::optional<std::filesystem::path> userFolder(const EnvLookup& env, const std::string& xdgVariable,
                                                const std::filesystem::path& homeFallback,
                                                const std::filesystem::path& inFolder) {
    if (const auto base = nonEmpty(env(xdgVariable))) {
        const std::filesystem::path folder(*base);
        if (folder.is_absolute()) return folder / inFolder;
    }
    if (const auto home = nonEmpty(env("HOME"))) return std::filesystem::path(*home) / homeFallback / inFolder;
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> resolvePreferencePath(const std::optional<std::string>& commandLineValue,
                                                           const EnvLookup& env) {
    if (const auto given = nonEmpty(commandLineValue)) return std::filesystem::path(*given);
    if (const auto fromEnv = nonEmpty(env("MORPHBOT_PREFS"))) return std::filesystem::path(*fromEnv);
    return userFolder(env, "XDG_DATA_HOME", std::filesystem::path(".local") / "share",
                      std::filesystem::path("morphbot") / "prefs.sqlite3");
}

std::optional<std::filesystem::path> resolveCacheFolder(const EnvLookup& env) {
    return userFolder(env, "XDG_CACHE_HOME", ".cache", "morphbot");
}

std::optional<std::string> processEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace mb
