// The menu scene in a real window (offscreen without a display): buttons pressed from the command
// line reach the shop, and a picture is taken; a button that is not there fails the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/RunWindowed.h"
#include "menus/MainMenu.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string why;
        if (!windowAvailable(why)) GTEST_SKIP() << why;
        MainMenu::gameplayback = false;
        run.game.assetDir = MB_ASSET_DIR;
        run.game.memoryPrefs = true;
        run.game.userSettings = false;
        run.frames = 6;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(picture, ec);
    }

    WindowedRun run;
    fs::path picture = fs::temp_directory_path() / ("morphbot_menu_" + std::to_string(::getpid()) + ".png");
};

TEST_F(MenuScreens, PressesReachTheShopAndThePictureIsTaken) {
    run.presses = {"accept", "play", "rightarrow"};
    run.screenshot = picture.string();
    std::ostringstream out, err;
    EXPECT_EQ(runWindowed(run, out, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_NE(out.str().find("screenshot:"), std::string::npos);
}

TEST_F(MenuScreens, AButtonThatIsNotThereOrNotShownFailsTheRun) {
    for (const char* id : {"nosuchbutton", "start"}) {
        run.presses = {id};
        std::ostringstream out, err;
        EXPECT_EQ(runWindowed(run, out, err), 1) << id;
        EXPECT_NE(err.str().find(std::string("--press ") + id), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace mb
