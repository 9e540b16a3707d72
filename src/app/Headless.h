#pragma once
// The game without window or sound: frames of 1/60 s of game time, as fast as the machine goes
// when the frames or seconds are given, else at the pace of a clock until the game quits or the
// process is interrupted.

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "app/Game.h"
#include "engine/system/UserFolders.h"

namespace mb {

struct HeadlessRun {
    GameOptions game;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    bool verbose = false;  // print the log's info lines too (warnings and errors always)
    std::optional<std::string> record;  // --record FILE
    EnvLookup env = processEnv;         // where the replays folder is (a crash keeps the last minute there)
    bool demo = false;                  // --demo: the demo's levels once, as fast as it goes
    int demoLevel = 1;                  // --level N: the demo starts there
};

inline constexpr float kHeadlessFrameStep = 1.0f / 60.0f;

// Runs the game; the exit status: 0 done, 1 when the assets or the first scene can't be loaded.
// The demo: 0 when every level's script that ran played to its end, 1 when one stopped.
int runHeadless(const HeadlessRun& run, std::ostream& out, std::ostream& err);

// A log sink printing to `err` as "morphbot: LEVEL: text"; info lines only when `verbose`.
Log::Sink printingLogSink(std::ostream& err, bool verbose);

}  // namespace mb
