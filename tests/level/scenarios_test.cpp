// The level scenarios of tests/scenarios (level_*.txt) pass on the shipped play scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ScenarioFiles.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

TEST(LevelScenarios, PassOnTheShippedPlayScene) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "scenarios"))
        if (e.path().filename().string().rfind("level_", 0) == 0 && e.path().extension() == ".txt")
            files.push_back(e.path());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ScenarioFileRun run = runShippedScenario(file);
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

}  // namespace
}  // namespace mb::test
