// morphbot: the game, its headless runner and its tools. Everything is in runMorphbot (App.h).
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/App.h"

#ifndef MB_ASSET_DIR
#define MB_ASSET_DIR ""
#endif
#ifndef MB_INSTALLED_ASSETS
#define MB_INSTALLED_ASSETS ""
#endif

int main(int argc, char** argv) {
    // With argc 0 there is no program name to skip, so the range is empty instead of starting past
    // its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    mb::AppEnvironment env;
    std::error_code ec;
    env.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Used when the link can't be read. Passing ec makes a failure here leave an error code
    // instead of throwing outside the try block.
    if (ec && argc > 0) env.executable = std::filesystem::absolute(argv[0], ec);
    env.installedAssetDir = MB_INSTALLED_ASSETS;
    env.compiledAssetDir = MB_ASSET_DIR;
    try {
        return mb::runMorphbot(args, env, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "morphbot: internal error: " << e.what() << "\n";
        return 1;
    }
}
