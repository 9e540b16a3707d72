// F9 in a windowed game keeps the last minute as a replay in the state folder, named by the time,
// and logs where; the replay plays back exactly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../prefs/TempFolder.h"
#include "SdlTestEvents.h"
#include "TestWindow.h"
#include "app/ReplayCommand.h"
#include "app/RunWindowed.h"
#include "menus/MainMenu.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

TEST(LastMinute, F9KeepsItAndTheLogSaysWhere) {
    std::string why;
    if (!test::windowForTest(why)) GTEST_SKIP() << why;
    test::TempFolder temp;
    setenv("XDG_STATE_HOME", (temp / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    MainMenu::gameplayback = false;

    // A run for play (no frame count: the real clock, the log file, the last minute kept).
    WindowedRun run;
    run.game.assetDir = MB_ASSET_DIR;
    run.game.memoryPrefs = true;
    run.game.userSettings = false;
    run.windowSize = WindowSize{640, 360};
    run.presses = {"accept"};
    run.eachFrame = [](std::int64_t frame, World&) {
        if (frame == 30) {
            SDL_Event f9 = test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F9);
            SDL_PushEvent(&f9);
        }
        if (frame == 40) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    std::ostringstream out, err;
    ASSERT_EQ(runWindowed(run, out, err), 0) << err.str();

    const fs::path folder = temp / "state" / "morphbot" / "replays";
    std::vector<fs::path> kept;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << err.str();
    EXPECT_EQ(kept[0].filename().string().rfind("morphbot-20", 0), 0u) << kept[0];
    EXPECT_EQ(kept[0].extension(), ".mbreplay");
    std::ifstream log(temp / "state" / "morphbot" / "logs" / "morphbot.log");
    std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("replay: F9: the last minute is in " + kept[0].string()), std::string::npos) << lines;

    MainMenu::gameplayback = false;
    ReplayRun replay;
    replay.assetDir = MB_ASSET_DIR;
    replay.file = kept[0].string();
    std::ostringstream rout, rerr;
    EXPECT_EQ(runReplayHeadless(replay, rout, rerr), 0) << rerr.str();
    EXPECT_NE(rout.str().find("the replay matched the recording: 30 frames"), std::string::npos) << rout.str();
}

}  // namespace
}  // namespace mb
