/*
 * Maps each folder kind to an XDG variable and a fallback below HOME, reading both through the
 * EnvLookup that the caller passes in.
 */
#include "engine/system/UserFolders.h"

#include <cstdlib>

namespace mb {

std::optional<std::string> processEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> nonEmptyEnv(const EnvLookup& env, const std::string& name) {
    std::optional<std::string> value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> userFolder(UserFolder kind, const EnvLookup& env) {
    struct Rule {
        const char* variable;
        const char* underHome;
    };
    // Indexed by the value of UserFolder, so the rows must keep the order of the enum.
    static constexpr Rule rules[] = {
        {"XDG_DATA_HOME", ".local/share"}, {"XDG_STATE_HOME", ".local/state"}, {"XDG_CONFIG_HOME", ".config"},
        {"XDG_CACHE_HOME", ".cache"}};
    const Rule& rule = rules[static_cast<int>(kind)];
    if (const auto base = nonEmptyEnv(env, rule.variable)) {
        const std::filesystem::path folder(*base);
        // A relative value falls through to HOME: XDG_CACHE_HOME=tmp with HOME=/home/u gives
        // /home/u/.cache/morphbot.
        if (folder.is_absolute()) return folder / "morphbot";
    }
    if (const auto home = nonEmptyEnv(env, "HOME")) return std::filesystem::path(*home) / rule.underHome / "morphbot";
    return std::nullopt;
}

}  // namespace mb
