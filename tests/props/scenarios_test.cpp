// The scenario files of tests/props/scenarios, on the game's own assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/ScenarioCommand.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

// Each .txt file directly in the folder is one scenario, so adding a file adds a test case;
// subfolders are not searched.
TEST(PropScenarios, Pass) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "props" / "scenarios"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Without this an empty folder would pass with nothing run.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ScenarioOptions options;
        options.assetDir = MB_ASSET_DIR;
        // Setting the variable to any value turns this on. The output is captured and printed only
        // when a scenario fails.
        options.verbose = std::getenv("MB_SCENARIO_VERBOSE") != nullptr;
        std::ostringstream out, err;
        EXPECT_EQ(runScenarioFile(file.string(), options, out, err), 0) << out.str() << err.str();
    }
}

}  // namespace
}  // namespace mb::test
