// The GL driver's shader cache: in a folder of the game's own when its disk has room, off when it
// is short (a full 512 KB home made the driver die of SIGBUS), and as the player set it otherwise.
#include "engine/window/DriverShaderCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "../prefs/SmallFilesystem.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// The map is captured by value, so the returned lookup stays valid after the argument is gone. A
// missing name gives nullopt, but a name mapped to "" gives an empty string, which lets a case
// tell unset from empty.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

using Variables = std::vector<std::pair<std::string, std::string>>;

TEST(DriverShaderCache, OurFolderWithRoomOffWhenShortThePlayersChoiceAlways) {
    const fs::path cache = "/home/p/.cache/morphbot";
    // Variables is a vector, so the comparison with these lists also fixes the order of the pairs.
    const Variables off{{"MESA_SHADER_CACHE_DISABLE", "true"}, {"MESA_GLSL_CACHE_DISABLE", "true"}};
    const Variables ours{{"MESA_SHADER_CACHE_DIR", "/home/p/.cache/morphbot/mesa_shader_cache"},
                         {"MESA_SHADER_CACHE_MAX_SIZE", "64M"}};
    struct Case {
        const char* what;
        std::optional<fs::path> folder;
        std::optional<std::uint64_t> free;
        std::map<std::string, std::string> env;
        Variables set;
        const char* note;
    };
    // The limit is inclusive: exactly kDriverCacheRoomBytes free gives the game's folder, one byte
    // less turns the cache off. A variable the player set wins before free space counts, so
    // "/big/disk" with 0 bytes free still expects nothing to be set.
    const Case cases[] = {
        {"room", cache, 10ull << 30, {}, ours, "is in /home/p/.cache/morphbot/mesa_shader_cache (at most 64MB)"},
        {"just enough", cache, kDriverCacheRoomBytes, {}, ours, "is in"},
        {"short", cache, kDriverCacheRoomBytes - 1, {}, off, "off: only 255 MB are free on the disk of /home/p"},
        {"full", cache, 0, {}, off, "off: only 0 MB"},
        {"unknown free space", cache, std::nullopt, {}, off, "the free space can't be told"},
        {"no cache folder", std::nullopt, std::nullopt, {}, off, "no cache folder"},
        {"the player's folder", cache, 0, {{"MESA_SHADER_CACHE_DIR", "/big/disk"}}, {}, "as MESA_SHADER_CACHE_DIR says"},
        {"the player's off", cache, 10ull << 30, {{"MESA_GLSL_CACHE_DISABLE", "1"}}, {}, "as MESA_GLSL_CACHE_DISABLE says"},
        {"an empty variable is not a choice", cache, 0, {{"MESA_SHADER_CACHE_DIR", ""}}, off, "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverCacheChoice choice = chooseDriverCache(c.folder, c.free, envOf(c.env));
        EXPECT_EQ(choice.variables, c.set);
        // True only when the game itself turns the cache off: with MESA_GLSL_CACHE_DISABLE=1 from
        // the player, set is empty and off must be false.
        EXPECT_EQ(choice.off, c.set == off);
        EXPECT_NE(choice.note.find(c.note), std::string::npos) << choice.note;
    }
}

TEST(DriverShaderCache, AShortCacheDiskTurnsTheDriversCacheOffInThisProcess) {
    // Four megabytes is far below the limit, so the real free-space query has to report a short
    // disk.
    test::SmallFilesystem disk("4m");
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    const char* names[] = {"MESA_SHADER_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DIR",
                           "MESA_GLSL_CACHE_DISABLE", "MESA_SHADER_CACHE_MAX_SIZE"};
    // Names that were unset get no entry here, which is how the end of the test knows to leave
    // them unset.
    std::map<std::string, std::string> saved;
    for (const char* name : names)
        if (const char* v = std::getenv(name)) saved[name] = v;
    // A value inherited from the shell would count as the player's choice and hide the short disk.
    for (const char* name : names) ::unsetenv(name);

    DriverCacheChoice choice = prepareDriverShaderCache(disk / "cache", processEnv);
    EXPECT_TRUE(choice.off);
    EXPECT_STREQ(std::getenv("MESA_SHADER_CACHE_DISABLE"), "true");
    EXPECT_EQ(std::getenv("MESA_SHADER_CACHE_DIR"), nullptr);
    EXPECT_FALSE(fs::exists(disk / "cache"));  // nothing written to the short disk

    // Clears what the call above put in the environment before the saved values return, so later
    // tests in this process see the original settings.
    for (const char* name : names) ::unsetenv(name);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
}  // namespace mb
