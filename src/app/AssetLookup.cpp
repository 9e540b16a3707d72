/*
 * Tries the possible places in turn and stops at the first that holds the assets. A place named by
 * the player ends the search either way, while the built-in ones fall through to the next. Each
 * try adds exactly one line to looked, so its last entry describes the latest try.
 */
#include "app/AssetLookup.h"

#include <system_error>

namespace mb {

namespace fs = std::filesystem;

namespace {

bool holdsAssets(const fs::path& dir) {
    // With the error code, a folder that can't be examined counts as holding no assets instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

// Tries one place; true when it holds the assets.
bool tryPlace(AssetFolder& result, const fs::path& dir, const std::string& what) {
    if (holdsAssets(dir)) {
        result.dir = dir.lexically_normal();
        result.looked.push_back(what + ": " + dir.string());
        return true;
    }
    std::error_code ec;
    const char* why = fs::is_directory(dir, ec) ? "no build.json there" : "no such folder";
    result.looked.push_back(what + ": " + dir.string() + " (" + why + ")");
    return false;
}

}  // namespace

AssetFolder findAssetFolder(const AssetSearch& search) {
    AssetFolder result;
    auto chosen = [&result](const fs::path& dir, const std::string& what) {
        if (!tryPlace(result, dir, what)) result.error = "no game assets in " + result.looked.back();
        return result;
    };
    // An empty value counts as not given, and the search moves on to the environment.
    if (search.commandLine && !search.commandLine->empty()) return chosen(*search.commandLine, "--assets");
    if (search.env)
        if (const auto fromEnv = nonEmptyEnv(search.env, "MORPHBOT_ASSETS"))
            return chosen(*fromEnv, "MORPHBOT_ASSETS");

    if (!search.executable.empty()) {
        const fs::path folder = search.executable.parent_path();
        // For example, /opt/bin/morphbot with "../share/morphbot" tries
        // /opt/bin/../share/morphbot, and tryPlace returns it as /opt/share/morphbot.
        if (!search.installedRelative.empty() &&
            tryPlace(result, folder / search.installedRelative, "installed beside the executable"))
            return result;
        if (tryPlace(result, folder / "assets", "beside the executable")) return result;
    }
    if (!search.compiledIn.empty() && tryPlace(result, search.compiledIn, "the source tree it was built from"))
        return result;

    result.error = "the game's assets were not found; looked in:";
    for (const std::string& place : result.looked) result.error += "\n  " + place;
    result.error += "\n(give the asset folder with --assets PATH or MORPHBOT_ASSETS)";
    return result;
}

}  // namespace mb
