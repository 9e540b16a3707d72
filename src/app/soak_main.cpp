// morphbot_soak MINUTES [SEED] [ASSET_FOLDER]: the soak of the headless game (app/Soak.h).
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Numbers.h"
#include "app/Soak.h"

#ifndef MB_ASSET_DIR
#define MB_ASSET_DIR ""
#endif

int main(int argc, char** argv) {
    mb::SoakRun run;
    run.assetDir = argc > 3 ? argv[3] : MB_ASSET_DIR;
    std::optional<double> minutes;
    // The seed starts filled and minutes starts empty: leaving out SEED is fine, while leaving out
    // MINUTES leads to the usage text.
    std::optional<std::uint64_t> seed = 1;
    if (argc > 1) minutes = mb::parseReal(argv[1]);
    if (argc > 2) seed = mb::parseUnsigned(argv[2]);
    // The tests for empty come first, so value() is only reached once a number was parsed.
    if (!minutes || !seed || argc > 4 || minutes.value() <= 0 || minutes.value() > 24 * 60) {
        std::cerr << "usage: morphbot_soak MINUTES [SEED] [ASSET_FOLDER]   (MINUTES above 0, at most a day)\n";
        return 2;
    }
    run.minutes = minutes.value();
    run.seed = seed.value();
    return mb::runSoak(run, std::cout, std::cerr);
}
