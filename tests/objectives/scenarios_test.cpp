// The scenario files of tests/objectives/scenarios, on the small scenes of tests/objectives/assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/ScenarioCommand.h"
#include "level/levelmanager.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/Reflection.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

// Each .txt file runs through the same entry point as the scenario command, and a result other
// than 0 fails with the run's own output attached.
TEST(ObjectiveScenarios, Pass) {
    registerObjectiveTypes(TypeRegistry::global());
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "objectives" / "scenarios"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Without this check, an empty folder would pass without running anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The manager instance is static and would otherwise carry over from one scenario to the
        // next.
        levelmanager::instance.reset();
        ScenarioOptions options;
        options.assetDir = fs::path(MB_TEST_DIR) / "objectives" / "assets";
        options.verbose = std::getenv("MB_SCENARIO_VERBOSE") != nullptr;
        std::ostringstream out, err;
        EXPECT_EQ(runScenarioFile(file.string(), options, out, err), 0) << out.str() << err.str();
    }
}

}  // namespace
}  // namespace mb::test
