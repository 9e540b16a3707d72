#include "engine/prefs/PreferencePath.h"

#include <cstdlib>

namespace mb {

namespace {

std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::filesystem::path> resolvePreferencePath(const std::optional<std::string>& commandLineValue,
                                                           const EnvLookup& env) {
    if (const auto given = nonEmpty(commandLineValue)) return std::filesystem::path(*given);
    if (const auto fromEnv = nonEmpty(env("MORPHBOT_PREFS"))) return std::filesystem::path(*fromEnv);

    const std::filesystem::path inFolder = std::filesystem::path("morphbot") / "prefs.sqlite3";
    if (const auto dataHome = nonEmpty(env("XDG_DATA_HOME"))) {
        const std::filesystem::path folder(*dataHome);
        if (folder.is_absolute()) return folder / inFolder;
    }
    if (const auto home = nonEmpty(env("HOME"))) {
        return std::filesystem::path(*home) / ".local" / "share" / inFolder;
    }
    return std::nullopt;
}

std::optional<std::string> processEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace mb
