#pragma once
// The soak: the headless game played for a long time with random player input, every scene of
// the build list in turn, reporting the peak memory once a minute, so that a leak or a growing
// list shows long before players meet it. scripts/soak.sh runs it and judges the curve.

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace mb {

struct SoakRun {
    std::filesystem::path assetDir;
    double minutes = 2.0;              // of real time
    std::uint64_t seed = 1;            // of the random input (the game's own generator keeps its seed)
    std::int64_t framesPerScene = 1800;  // 30 s of game time, then the next scene of the build list
};

// Prints one line per minute, "soak: minute N: peak X MB, F frames, L scene loads, E log errors",
// and a last line for the end. Exit status: 0 done, 1 when the assets can't be used.
int runSoak(const SoakRun& run, std::ostream& out, std::ostream& err);

}  // namespace mb
