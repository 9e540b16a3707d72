// The game's window: an OpenGL ES 3 context, and the fullscreen keys (F11, Alt+Enter).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/window/Window.h"

namespace mb {
namespace {

// Builds a key press that is handed straight to handleEvent, without SDL's queue. The event is
// zeroed first, so fields not set here hold no stray values.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // The last argument, 0, leaves a driver already chosen in the environment alone. This has
        // to come before the window opens, because SDL reads the variable when its video starts.
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.vsync = false;
        std::string error;
        window = Window::open(o, error);
        // A skip in SetUp keeps the test body from running, so the tests below can use the window
        // without checking it for null.
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
    }
    // Each test gets a fresh fixture and so its own window; a fullscreen switch or new size does
    // not carry over to the next test.
    std::unique_ptr<Window> window;
};

// A window.json of 16384 by 16384 made a 2.2 GB process.
TEST(Window, AKeptSizeOpensNoLargerThanTheDisplay) {
    // This test needs its own options, so it does not use the fixture and repeats the driver
    // choice.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.vsync = false;
    o.width = o.height = kMaxWindowSide;
    o.fitToDisplay = true;
    std::string error;
    std::unique_ptr<Window> window = Window::open(o, error);
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    SDL_Rect area;
    // Asked only after the window is open, since SDL can report display bounds only once its video
    // is running.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0) << SDL_GetError();
    EXPECT_LE(window->width(), area.w);
    EXPECT_LE(window->height(), area.h);
    EXPECT_LE(window->placement().width, area.w);  // and that is what is kept for next time
}

TEST_F(WindowFixture, HasAnOpenGlEs3ContextOfTheAskedSize) {
    EXPECT_FALSE(window->desktopGl());
    EXPECT_NE(window->description().find("OpenGL ES 3"), std::string::npos) << window->description();
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 720);
    EXPECT_GE(window->drawableWidth(), 1280);  // more on a high-DPI screen
}

TEST_F(WindowFixture, F11AndAltEnterToggleFullscreen) {
    ASSERT_FALSE(window->fullscreen());
    EXPECT_TRUE(window->handleEvent(keyDown(SDLK_F11)));
    EXPECT_TRUE(window->fullscreen());
    // This press starts from the fullscreen state F11 left, so it also shows that both keys flip
    // the same state.
    EXPECT_TRUE(window->handleEvent(keyDown(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(window->fullscreen());
    // Other keys, plain Enter and a held key's repeats are left to the game.
    EXPECT_FALSE(window->handleEvent(keyDown(SDLK_RETURN)));
    EXPECT_FALSE(window->handleEvent(keyDown(SDLK_F10)));
    // If repeats counted, holding F11 down would flip the window back and forth.
    EXPECT_FALSE(window->handleEvent(keyDown(SDLK_F11, KMOD_NONE, true)));
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowFixture, KeepsItsOwnSizeForNextTimeAlsoWhileFullscreen) {
    WindowPlacement p = window->placement();
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_FALSE(p.fullscreen);

    // The queue is drained after the switch so that size events it caused reach the window before
    // the placement is read; 1280 by 720 must survive them.
    window->setFullscreen(true);
    SDL_Event e;
    while (SDL_PollEvent(&e)) window->handleEvent(e);  // the fullscreen size changes are not kept
    p = window->placement();
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);

    window->setFullscreen(false);
    SDL_SetWindowSize(window->sdlWindow(), 900, 500);
    // The event is made by hand, so the test need not wait for the system to send one. Its size
    // fields stay zero, so the 900 by 500 expected below must come from the window itself, not
    // from the event.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    window->handleEvent(resized);
    p = window->placement();
    EXPECT_FALSE(p.fullscreen);
    EXPECT_EQ(p.width, 900);
    EXPECT_EQ(p.height, 500);
}

}  // namespace
}  // namespace mb
