/*
 * Decides where Mesa's shader cache goes and puts the decision into the process environment.
 * chooseDriverCache only computes a choice from the values it is handed, and
 * prepareDriverShaderCache feeds it the measured free space, makes the folder and sets the
 * variables. A folder that can't be made turns the choice into off. The variables have to be set
 * before the driver reads them.
 */
#include "engine/window/DriverShaderCache.h"

#include <stdlib.h>

#include "engine/system/PrivateFiles.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayersOwn[] = {"MESA_SHADER_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DIR",
                                       "MESA_GLSL_CACHE_DISABLE"};

fs::path driverFolder(const fs::path& cacheFolder) { return cacheFolder / "mesa_shader_cache"; }

std::vector<std::pair<std::string, std::string>> turnedOff() {
    return {{"MESA_SHADER_CACHE_DISABLE", "true"}, {"MESA_GLSL_CACHE_DISABLE", "true"}};
}

}  // namespace

DriverCacheChoice chooseDriverCache(const std::optional<fs::path>& cacheFolder, std::optional<std::uint64_t> freeBytes,
                                    const EnvLookup& env) {
    DriverCacheChoice choice;
    // Tested first, so a player's own setting wins even without a cache folder; the list of
    // variables then stays empty.
    for (const char* name : kPlayersOwn) {
        if (nonEmptyEnv(env, name)) {
            choice.note = std::string("graphics: the driver's shader cache is as ") + name + " says";
            return choice;
        }
    }
    if (!cacheFolder) {
        choice.variables = turnedOff();
        choice.off = true;
        choice.note = "graphics: no cache folder (no HOME): the driver's shader cache is off";
        return choice;
    }
    // Unknown free space counts as too little. The limit itself passes: exactly 256 MiB keeps the
    // cache on, while 209715200 bytes turn it off with "only 200 MB are free".
    if (!freeBytes || *freeBytes < kDriverCacheRoomBytes) {
        choice.variables = turnedOff();
        choice.off = true;
        choice.note = "graphics: the driver's shader cache is off: " +
                      (freeBytes ? "only " + std::to_string(*freeBytes / (1024 * 1024)) + " MB are free"
                                 : std::string("the free space can't be told")) +
                      " on the disk of " + cacheFolder->string();
        return choice;
    }
    const fs::path folder = driverFolder(*cacheFolder);
    choice.variables = {{"MESA_SHADER_CACHE_DIR", folder.string()}, {"MESA_SHADER_CACHE_MAX_SIZE", kDriverCacheMaxSize}};
    choice.note = "graphics: the driver's shader cache is in " + folder.string() + " (at most " +
                  kDriverCacheMaxSize + "B)";
    return choice;
}

DriverCacheChoice prepareDriverShaderCache(const std::optional<fs::path>& cacheFolder, const EnvLookup& env) {
    DriverCacheChoice choice = chooseDriverCache(cacheFolder, cacheFolder ? freeBytesAt(*cacheFolder) : std::nullopt, env);
    std::string why;
    if (!choice.off && cacheFolder && !makePrivateFolders(driverFolder(*cacheFolder), why)) {
        // Replaces the whole list, so the driver is not also pointed at the folder that could not
        // be made.
        choice.variables = turnedOff();
        choice.off = true;
        choice.note = "graphics: the driver's shader cache is off: " + why;
    }
    for (const auto& [name, value] : choice.variables) ::setenv(name.c_str(), value.c_str(), 1);
    return choice;
}

}  // namespace mb
