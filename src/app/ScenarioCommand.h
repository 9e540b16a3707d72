#pragma once
// `morphbot --headless --scenario FILE...`: reads and runs scenario files, each in a fresh game
// on a memory preference store (unless a file is given with --prefs).
//
// Exit status: 0 every file passed, 1 an expectation failed or a step could not be carried out,
// 2 a file could not be read or has lines that are not commands (or the assets are unusable).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mb {

struct ScenarioOptions {
    std::filesystem::path assetDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> prefsPath;
    bool verbose = false;
    // Each file in a child process of its own, so that the game's run-wide values start fresh
    // for each and a crash fails only its own file. `out` and `err` must then be the process's
    // standard output and error.
    bool isolate = false;
    // Records the run from its first `load` into this file (for --replay); a file whose steps
    // change the world other than by playing replays exactly up to the first such step.
    std::optional<std::string> record;
    // A failed file keeps its last minute (from its scene load) here, when set; the path is printed.
    std::optional<std::filesystem::path> lastMinuteFolder;
};

// One file in this process. Reports go to `out`, problems with the file or the assets to `err`.
int runScenarioFile(const std::string& file, const ScenarioOptions& options, std::ostream& out, std::ostream& err);

// Every file in turn; the worst status.
int runScenarioFiles(const std::vector<std::string>& files, const ScenarioOptions& options, std::ostream& out,
                     std::ostream& err);

}  // namespace mb
