#pragma once
// Where the game's asset folder is (the folder with build.json, assets.json, scenes/, prefabs/).
// In order:
//   1. the command line's `--assets PATH`,
//   2. the environment variable MORPHBOT_ASSETS,
//   3. beside the executable: the installed data folder (`installedRelative` from the
//      executable's folder, e.g. "../share/morphbot"), then an "assets" folder next to it,
//   4. the source tree the program was built from (`compiledIn`), for a build run in place.
// A folder holds assets when it has a build.json. A place given by the player (1 or 2) is the
// only one tried: when it holds no assets the error says so rather than quietly taking another.
// With no place found, the error names every place looked in.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/UserFolders.h"

namespace mb {

struct AssetSearch {
    std::optional<std::string> commandLine;  // --assets
    EnvLookup env;                           // for MORPHBOT_ASSETS; none when empty
    std::filesystem::path executable;        // this program's own file
    std::string installedRelative;           // the installed data folder, from the executable's folder
    std::string compiledIn;                  // the source tree's asset folder
};

struct AssetFolder {
    std::optional<std::filesystem::path> dir;      // the asset folder, when one was found
    std::vector<std::string> looked;               // every place tried, with why it was taken or not
    std::string error;                             // when none: the message for the player
};

AssetFolder findAssetFolder(const AssetSearch& search);

}  // namespace mb
