// The combat scenarios of tests/combat/scenarios pass on the combat test scene: the playthroughs
// (input actions only) and the component scenarios (calling operations).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScenarioCommand.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

TEST(CombatScenarios, PassOnTheCombatTestScene) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "combat" / "scenarios"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ScenarioOptions options;
        options.assetDir = MB_ASSET_DIR;
        std::ostringstream out, err;
        EXPECT_EQ(runScenarioFile(file.string(), options, out, err), 0) << out.str() << err.str();
    }
}

}  // namespace
}  // namespace mb::test
