// The demo in its window: any key, click, touch or pad button hands the game to the player at
// once, on the main menu and the player's store; the press itself does nothing on the menu.
#include <gtest/gtest.h>

#include <sstream>

#include "SdlTestEvents.h"
#include "TestWindow.h"
#include "app/RunWindowed.h"
#include "menus/MainMenu.h"
#include "platform/World.h"

namespace mb {
namespace {

struct Press {
    const char* what;
    SDL_Event event;
};

SDL_Event padButton() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    return e;
}

TEST(DemoWindow, AnyPressHandsTheGameToThePlayerOnTheMainMenuWithTheirStore) {
    std::string why;
    if (!test::windowForTest(why)) GTEST_SKIP() << why;
    const Press presses[] = {
        {"a key", test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)},
        {"a click", test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)},
        {"a touch", test::fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
        {"a pad button", padButton()},
    };
    for (const Press& p : presses) {
        MainMenu::gameplayback = false;
        WindowedRun run;
        run.game.assetDir = MB_ASSET_DIR;
        run.game.memoryPrefs = true;  // the player's store: a fresh one, so the notice shows
        run.game.userSettings = false;
        run.windowSize = WindowSize{640, 360};
        run.demo = true;
        run.frames = 130;
        int demoAccepted = -1, playerAccepted = -1;
        std::string scene;
        bool noticeShown = false;
        run.eachFrame = [&](std::int64_t frame, World& world) {
            if (frame == 100 && demoAccepted < 0) {  // once: the press ends the demo before its frame
                demoAccepted = world.prefs().getInt("PP");  // the demo has gone past the notice
                SDL_Event e = p.event;
                SDL_PushEvent(&e);
            }
            if (frame == 125) {
                playerAccepted = world.prefs().getInt("PP");
                scene = world.activeSceneName();
                MainMenu* menu = world.findFirst<MainMenu>();
                noticeShown = menu && menu->PrivacyPanel && menu->PrivacyPanel->activeInHierarchy();
            }
        };
        std::ostringstream out, err;
        ASSERT_EQ(runWindowed(run, out, err), 0) << p.what << ": " << err.str();
        EXPECT_EQ(demoAccepted, 1) << p.what;
        EXPECT_EQ(playerAccepted, 0) << p.what;
        EXPECT_EQ(scene, "mainmenu") << p.what;
        EXPECT_TRUE(noticeShown) << p.what;
    }
    MainMenu::gameplayback = false;
}

}  // namespace
}  // namespace mb
