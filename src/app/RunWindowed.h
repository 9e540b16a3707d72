#pragma once
// The game in a window. The windowed engine fills RunWindowed.cpp; until it does, the stub there
// says that this build has no window, and the command line falls back to the headless game.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

namespace mb {

struct WindowedRun {
    GameOptions game;
    std::optional<std::int64_t> frames;   // quit after this many frames
    std::optional<double> seconds;        // or after this much game time
    std::optional<std::string> screenshot;  // save the last frame's picture here (PNG), then quit
    std::vector<std::string> presses;       // scene ids of buttons pressed one a frame after the first
    std::optional<WindowSize> windowSize;   // else the size the window had last time
    bool verbose = false;
    std::optional<std::string> record;      // --record FILE: the run, for replay
    std::optional<std::string> replay;      // --replay FILE: play this recording back instead
    bool demo = false;                      // --demo: the demo first, until the player presses something
    int demoLevel = 1;                      // --level N: the demo's first level
    // Tests: called as each turn of the window's loop begins, before its events are read (once a frame
    // in play), with the frames played so far: to push SDL events, to look at the world.
    std::function<void(std::int64_t frame, World& world)> eachFrame;
};

// Whether this build and this machine can open a window; why not when it can't.
bool windowAvailable(std::string& whyNot);

// Runs the game in a window until the player quits (or the frames or seconds are up). Returns
// the exit status.
int runWindowed(const WindowedRun& run, std::ostream& out, std::ostream& err);

}  // namespace mb
