// The level scenarios of tests/scenarios (level_*.txt) pass on the shipped play scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScenarioCommand.h"
#include "combat/DamageManager.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "menus/MainMenu.h"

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
        DamageManager::playerHP = 0;  // as at program start
        MainMenu::gameplayback = false;
        TimeController::starttimer = false;
        levelmanager::instance.reset();
        ScenarioOptions options;
        options.assetDir = MB_ASSET_DIR;
        std::ostringstream out, err;
        EXPECT_EQ(runScenarioFile(file.string(), options, out, err), 0) << out.str() << err.str();
    }
}

}  // namespace
}  // namespace mb::test
