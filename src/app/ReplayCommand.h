#pragma once
// `morphbot --replay FILE [--headless]`: plays a recording back and compares the world's state
// with the recorded one (Replayer.h). Headless, it plays as fast as it can; in a window, at the
// recorded pace (RunWindowed.h).
//
// Exit status: 0 the world matched the recording, 1 it differs (the first frame that differs is
// named), 2 the file can't be played (missing, a folder, too large, cut short, damaged, another
// version) or the assets are unusable. A replay plays on a store of its own: the player's
// preferences are never read or written.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/ReplayFormat.h"

namespace mb {

struct ReplayRun {
    std::filesystem::path assetDir;
    std::string file;
    bool verbose = false;
};

// Reads and checks the file. False with a one-line reason ("it is a folder, not a file", "the
// replay is damaged: ...") when it can't be played.
bool openReplayFile(const std::string& file, ReplayReader& reader, std::string& error);

// The game a replay plays in: the asset folder, a store in memory, the shipped settings only.
GameOptions replayGameOptions(const std::filesystem::path& assetDir);

// The headless replay.
int runReplayHeadless(const ReplayRun& run, std::ostream& out, std::ostream& err);

}  // namespace mb
