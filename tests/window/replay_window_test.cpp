// A replay in a window (offscreen without a display): played faster with "]", it matches its
// recording and says so; Escape ends it early, matched up to there; a file that can't be played is
// refused before the window opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>

#include "../prefs/TempFolder.h"
#include "SdlTestEvents.h"
#include "TestWindow.h"
#include "app/ReplayCommand.h"
#include "app/RunWideSnapshot.h"
#include "app/RunWindowed.h"
#include "app/ScenarioCommand.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

void keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!test::windowForTest(why)) GTEST_SKIP() << why;
        setenv("XDG_STATE_HOME", (temp / "state").c_str(), 1);
        restoreRunWideSnapshot({});
        ScenarioOptions options;
        options.assetDir = MB_ASSET_DIR;
        options.record = recording.string();
        std::ostringstream out, err;
        ASSERT_EQ(runScenarioFile(std::string(MB_TEST_DIR) + "/scenarios/play_pause_keys.txt", options, out, err), 0)
            << out.str() << err.str();
        restoreRunWideSnapshot({});
        run.game = replayGameOptions(MB_ASSET_DIR);
        run.replay = recording.string();
        run.windowSize = WindowSize{640, 360};
    }

    test::TempFolder temp;
    fs::path recording = temp / "pause.mbreplay";
    WindowedRun run;
};

TEST_F(ReplayWindow, PlayedFasterItMatchesItsRecording) {
    int turn = 0;
    run.eachFrame = [&turn](std::int64_t, World&) {
        if (++turn == 2)
            for (int i = 0; i < 3; ++i) keyDown(SDLK_RIGHTBRACKET);  // 8 times as fast
    };
    std::ostringstream out, err;
    EXPECT_EQ(runWindowed(run, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("the replay matched the recording: 162 frames"), std::string::npos) << out.str();
}

TEST_F(ReplayWindow, EscapeEndsItMatchedUpToThere) {
    // By turns of the window's loop: while paused no frame plays.
    int turn = 0;
    run.eachFrame = [&turn](std::int64_t, World&) {
        ++turn;
        if (turn == 2) keyDown(SDLK_SPACE);  // paused
        if (turn >= 3 && turn < 8) keyDown(SDLK_PERIOD);  // a frame at a time
        if (turn == 10) keyDown(SDLK_ESCAPE);
    };
    std::ostringstream out, err;
    EXPECT_EQ(runWindowed(run, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("ended at frame "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the world matched the recording up to there"), std::string::npos) << out.str();
}

TEST_F(ReplayWindow, AFileThatCantBePlayedOpensNoWindow) {
    run.replay = (temp / "missing.mbreplay").string();
    bool opened = false;
    run.eachFrame = [&opened](std::int64_t, World&) { opened = true; };
    std::ostringstream out, err;
    EXPECT_EQ(runWindowed(run, out, err), 2);
    EXPECT_FALSE(opened);
    EXPECT_NE(err.str().find("can't play the replay"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mb
