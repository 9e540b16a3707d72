#pragma once
// What `morphbot` does with its command line: parses it (CommandLine.h) and runs the command.
// main() only gathers the arguments and the executable's place and calls runMorphbot.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/system/UserFolders.h"

namespace mb {

struct AppEnvironment {
    std::filesystem::path executable;  // where this program is, for the assets beside it
    std::string installedAssetDir;     // the installed asset folder, relative to the executable's folder
    std::string compiledAssetDir;      // the asset folder of the source tree it was built from
    EnvLookup env = processEnv;        // the environment (MORPHBOT_ASSETS)
    bool isolateScenarios = true;      // each scenario file in a child process (needs real stdout/stderr)
};

// `args` are the arguments after the program name. Returns the exit status: 2 for a bad command
// line (the message and the usage go to `err`).
int runMorphbot(const std::vector<std::string>& args, const AppEnvironment& env, std::ostream& out,
                std::ostream& err);

}  // namespace mb
