#pragma once
// Where the GL driver keeps the shaders it has compiled. Mesa keeps them in
// ~/.cache/mesa_shader_cache by default, up to a gigabyte, and dies (SIGBUS) when that disk fills
// up under it. Before the first window opens, the game points the driver at a folder of its own
// under the game's cache folder, with a small size limit, when that disk has room; when it has
// not, the driver's cache is turned off. Variables the player has set (MESA_SHADER_CACHE_DIR,
// MESA_SHADER_CACHE_DISABLE and the older MESA_GLSL_CACHE_* names) are left as they are.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/UserFolders.h"

namespace mb {

// The driver's cache goes to our folder only with this much free on its disk; less turns it off.
constexpr std::uint64_t kDriverCacheRoomBytes = 256ull * 1024 * 1024;
// The size limit given to the driver: the game's few dozen shaders take well under a megabyte.
constexpr const char* kDriverCacheMaxSize = "64M";

struct DriverCacheChoice {
    // The variables to set, by name (none when the player has set their own).
    std::vector<std::pair<std::string, std::string>> variables;
    std::string note;  // one line for the log: what was chosen, and why
    bool off = false;  // the cache was turned off (worth a warning)
};

// What to set, for the game's cache folder (nullopt: there is none) and the free bytes on its
// disk (nullopt: unknown).
DriverCacheChoice chooseDriverCache(const std::optional<std::filesystem::path>& cacheFolder,
                                    std::optional<std::uint64_t> freeBytes, const EnvLookup& env);

// Chooses for the real folder and disk, makes the folder, and sets the variables in this
// process's environment; returns what was chosen. Call before the first window opens.
DriverCacheChoice prepareDriverShaderCache(const std::optional<std::filesystem::path>& cacheFolder, const EnvLookup& env);

}  // namespace mb
