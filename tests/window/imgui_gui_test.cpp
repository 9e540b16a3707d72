// The GUI pass drawn with Dear ImGui into an offscreen GL ES 3 window: labels land where their
// alignment puts them, textures fill their rectangle, a click on a button counts once, and the
// calls are recorded as in the headless GUI; the touch controls show once a finger has touched; the
// font atlas waits for the first pass that draws.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/ui/ImGuiGui.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {
namespace {

constexpr int kWidth = 320, kHeight = 240;

// Mesa's EGL and its software driver are unloaded when the last context goes, taking the
// pointers to what they keep for the whole run with them: LeakSanitizer then reports it as
// leaked. Kept loaded, it stays reachable.
void keepGlDriversLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

class ImGuiGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        keepGlDriversLoaded();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("gui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        if (!context) GTEST_SKIP() << "no GL ES 3 context: " << SDL_GetError();
        std::string error;
        ASSERT_TRUE(gui().init(window, context, error)) << error;
    }
    void TearDown() override {
        gui().shutdown();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ImGuiGui& gui() { return world.service<ImGuiGui>(); }

    // One GUI pass on a black screen; the picture comes back with rows top first.
    template <class F>
    void pass(F&& draw) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        world.gui().beginPass();
        draw(world.gui());
        world.gui().endPass();
        pixels.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const unsigned char* at(int x, int y) const {
        return &pixels[static_cast<std::size_t>(((kHeight - 1 - y) * kWidth + x) * 4)];
    }
    // Pixels brighter than the background inside [x0, x1) x [y0, y1).
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) > 120 ? 1 : 0;
        return n;
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        gui().handleEvent(e);
    }

    World world;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<unsigned char> pixels;
};

TEST_F(ImGuiGuiTest, TheWindowIsTheScreen) {
    EXPECT_EQ(&world.gui(), &gui());
    EXPECT_EQ(world.gui().screenWidth(), kWidth);
    EXPECT_EQ(world.gui().screenHeight(), kHeight);
}

// Passes that draw nothing with ImGui leave the font atlas unbaked and the screen untouched; the
// first label bakes it, and a typed key waiting meanwhile does not pile up.
TEST_F(ImGuiGuiTest, TheFontAtlasIsBakedForTheFirstPassThatDrawsOnly) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "w");
    for (int i = 0; i < 3; ++i) {
        gui().handleEvent(typed);
        pass([](Gui&) {});
    }
    EXPECT_FALSE(gui().fontAtlasBaked());
    EXPECT_EQ(lit(0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 0);
    pass([](Gui& g) { g.label(GuiRect{10, 10, 200, 40}, "Paused", GuiStyle{TextAnchor::UpperLeft, 28, {1, 1, 1, 1}}); });
    EXPECT_TRUE(gui().fontAtlasBaked());
    EXPECT_GT(lit(10, 10, 210, 50), 20);
}

TEST_F(ImGuiGuiTest, LabelsAreAlignedInTheirRectangle) {
    struct Case {
        TextAnchor anchor;
        int x0, x1;  // the third of the rectangle the text must be in
    };
    const Case cases[] = {
        {TextAnchor::MiddleLeft, 0, 1},
        {TextAnchor::MiddleCenter, 1, 2},
        {TextAnchor::MiddleRight, 2, 3},
    };
    const GuiRect r{20, 60, 270, 60};
    for (const Case& c : cases) {
        pass([&](Gui& g) { g.label(r, "Hi", GuiStyle{c.anchor, 28, {1, 1, 1, 1}}); });
        for (int third = 0; third < 3; ++third) {
            int x0 = 20 + third * 90;
            int n = lit(x0, 60, x0 + 90, 120);
            if (third == c.x0) EXPECT_GT(n, 30) << "third " << third;
            else EXPECT_EQ(n, 0) << "third " << third << " anchor " << static_cast<int>(c.anchor);
        }
        EXPECT_EQ(lit(0, 0, kWidth, 60) + lit(0, 120, kWidth, kHeight), 0);
    }
}

TEST_F(ImGuiGuiTest, ABiggerFontSizeDrawsBiggerText) {
    pass([](Gui& g) { g.label({10, 10, 300, 100}, "Morphbot", GuiStyle{TextAnchor::UpperLeft, 14, {1, 1, 1, 1}}); });
    int small = lit(0, 0, kWidth, kHeight);
    pass([](Gui& g) { g.label({10, 10, 300, 100}, "Morphbot", GuiStyle{TextAnchor::UpperLeft, 40, {1, 1, 1, 1}}); });
    int big = lit(0, 0, kWidth, kHeight);
    EXPECT_GT(big, small * 4);
}

TEST_F(ImGuiGuiTest, LongLabelsWrapInsideTheirWidth) {
    pass([](Gui& g) {
        g.label({10, 10, 100, 200}, "one two three four five six", GuiStyle{TextAnchor::UpperLeft, 20, {1, 1, 1, 1}});
    });
    EXPECT_EQ(lit(115, 0, kWidth, kHeight), 0);
    EXPECT_GT(lit(10, 60, 110, 110), 0);  // the third line and on
}

TEST_F(ImGuiGuiTest, TexturesFillTheirRectangle) {
    Texture flag("flag");
    pass([&](Gui& g) { g.texture({100, 100, 40, 30}, &flag); });
    EXPECT_EQ(lit(102, 102, 138, 128), 36 * 26);
    EXPECT_EQ(lit(0, 0, kWidth, 98), 0);
    ASSERT_EQ(world.gui().calls().size(), 1u);
    EXPECT_EQ(world.gui().calls()[0].text, "flag");
}

TEST_F(ImGuiGuiTest, AClickOnAButtonCountsOnce) {
    const GuiRect r{100, 100, 120, 40};
    std::vector<bool> clicks;
    auto frame = [&] { pass([&](Gui& g) { clicks.push_back(g.button(r, "Play")); }); };
    frame();
    mouse(SDL_MOUSEMOTION, 150, 120);
    frame();
    mouse(SDL_MOUSEBUTTONDOWN, 150, 120);
    frame();
    mouse(SDL_MOUSEBUTTONUP, 150, 120);
    frame();
    frame();
    EXPECT_EQ(clicks, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_GT(lit(100, 100, 220, 140), 0);  // the button's text
}

TEST_F(ImGuiGuiTest, ATapShorterThanAFrameIsAClickAndADragFromOutsideIsNot) {
    const GuiRect r{100, 100, 120, 40};
    std::vector<bool> clicks;
    auto frame = [&] { pass([&](Gui& g) { clicks.push_back(g.button(r, "Go")); }); };
    frame();
    mouse(SDL_MOUSEBUTTONDOWN, 110, 110);
    mouse(SDL_MOUSEBUTTONUP, 110, 110);
    frame();
    frame();
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    frame();
    mouse(SDL_MOUSEMOTION, 110, 110);
    frame();
    mouse(SDL_MOUSEBUTTONUP, 110, 110);
    frame();
    EXPECT_EQ(clicks, (std::vector<bool>{false, false, true, false, false, false}));
}

TEST_F(ImGuiGuiTest, ClicksAskedForByScenariosStillCount) {
    std::vector<bool> clicks;
    world.gui().clickButton("Play");
    pass([&](Gui& g) { clicks.push_back(g.button({0, 0, 50, 20}, "Play")); });
    pass([&](Gui& g) { clicks.push_back(g.button({0, 0, 50, 20}, "Play")); });
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
}

TEST_F(ImGuiGuiTest, CursorLockIsSdlsRelativeMouseMode) {
    world.gui().setCursorLocked(true);
    EXPECT_TRUE(world.gui().cursorLocked());
    world.gui().setCursorLocked(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(ImGuiGuiTest, TouchControlsAreDrawnOnceAFingerTouchesAndGoWithAKey) {
    InputMap map;
    map.touch.push_back({"jump", TouchControl::Kind::Button, 0.5f, 0.5f, 0.25f, 0.25f, 0.1f, "Jump"});
    map.touch.push_back({"move", TouchControl::Kind::Stick, 0.0f, 0.5f, 0.4f, 0.5f, 0.12f, ""});
    Input& input = world.service<Input>();
    input.setMap(map);
    auto drawn = [&] {
        pass([](Gui&) {});
        return std::pair{lit(160, 120, 240, 180), lit(0, 120, 128, kHeight)};
    };
    EXPECT_EQ(drawn(), (std::pair{0, 0}));
    input.touchDown(1, 0.6f, 0.6f);
    auto [button, stick] = drawn();
    EXPECT_GT(button, 20);
    EXPECT_GT(stick, 20);
    input.touchUp(1);
    input.setKey(Key::W, true);
    EXPECT_EQ(drawn(), (std::pair{0, 0}));
}

}  // namespace
}  // namespace mb
