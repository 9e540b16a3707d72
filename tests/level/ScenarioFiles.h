#pragma once
// Runs a scenario file on the shipped assets as a fresh run of the game would: the run-wide values
// as at program start. The exit status and everything the run printed.
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/ScenarioCommand.h"
#include "app/RunWideSnapshot.h"

namespace mb::test {

struct ScenarioFileRun {
    int status = 0;
    std::string output;
};

// The run-wide values as at program start.
inline void rerestoreRunWideSnapshot() { restoreRunWideSnapshot({}); }

// With `record`, the run is recorded into that file as it goes (for --replay).
inline ScenarioFileRun runShippedScenario(const std::filesystem::path& file,
                                          const std::optional<std::filesystem::path>& record = std::nullopt) {
    rerestoreRunWideSnapshot();
    ScenarioOptions options;
    options.assetDir = MB_ASSET_DIR;
    if (record) options.record = record->string();
    std::ostringstream out, err;
    int status = runScenarioFile(file.string(), options, out, err);
    return {status, out.str() + err.str()};
}

}  // namespace mb::test
