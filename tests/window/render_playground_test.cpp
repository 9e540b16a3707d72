// The playground drawn for real, on Mesa's software renderer: without a display the window opens on
// SDL's offscreen driver (EGL). The picture must show the scene lit, and the parking marker where the
// main camera puts it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/Game.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/World.h"

namespace mb {
namespace {

// Draws the playground scene with real GL and judges the pixels read back. The fixture opens the
// assets, window, renderer, font and UI in turn, then registers a Render system that draws the
// scene, lays the UI over it and copies the framebuffer into `picture`, and a Present system that
// swaps. Tests therefore change the world, call `frame` and only then look at `picture`, which
// each frame overwrites. The last test shares none of this: it runs the program as a child process
// and examines the PNG it leaves behind.
void useOffscreenWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. The final 0 means don't overwrite, so a driver already
    // chosen in the environment wins. SDL reads the variable when its video starts, so this has to
    // run before the window opens.
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

struct Colour {
    int r, g, b;
};
// Row 0 is the top of the picture, so callers with a y counted from the bottom must flip it first.
Colour pixel(const Picture& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2]};
}

// Colours quantised to 4 bits a channel: a lit, shaded scene has many; a blank one a few.
std::size_t distinctColours(const std::uint8_t* rgba, std::size_t pixels) {
    std::set<int> seen;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* c = rgba + i * 4;
        // Packs the top four bits of each channel into one 12-bit key: (255, 128, 16) gives 0xF81.
        // Alpha is ignored, and shades that differ only in their low bits count as one colour.
        seen.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
    }
    return seen.size();
}

class PlaygroundRender : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenWithoutDisplay();
        GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = "playground";
        // The log callback drops its messages; failures come back through `error` instead.
        game = std::make_unique<Game>(o, [](Log::Level, const std::string&) {});
        std::string error;
        ASSERT_TRUE(game->openAssets(error)) << error;
        WindowOptions wo;
        wo.vsync = false;
        window = Window::open(wo, error);
        // A machine that can't give a GL context skips the test instead of failing it. GoogleTest
        // then leaves out the test body but still calls TearDown.
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
        renderer = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer->init(error)) << error;
        ASSERT_TRUE(font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
        ui = std::make_unique<UiRenderer>();
        ASSERT_TRUE(ui->init(font, error)) << error;
        ASSERT_TRUE(game->loadFirstScene(error)) << error;

        World& w = game->world();
        // The size is asked for anew each frame, so the view, the UI layout and the read-back
        // agree. The read-back belongs here, ahead of the swap, because a swap leaves the back
        // buffer's contents undefined.
        w.addSystem(SystemPhase::Render, [this](World& world) {
            int dw = window->drawableWidth(), dh = window->drawableHeight();
            renderer->render(world, dw, dh, world.time().deltaTime());
            ui->draw(layoutUi(world, static_cast<float>(dw), static_cast<float>(dh)), nullptr, dw, dh);
            picture = readFramebuffer(dw, dh);
        });
        w.addSystem(SystemPhase::Present, [this](World&) { window->swap(); });
    }
    // Also runs after SetUp stopped early, when later members are still null and their reset does
    // nothing. The order matters: the UI and scene renderers go while the window and its GL
    // context still exist, and the game, which owns the world, goes last.
    void TearDown() override {
        ui.reset();
        renderer.reset();
        if (game) game->world().unloadAll();
        window.reset();
        game.reset();
    }

    std::unique_ptr<Game> game;
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> renderer;
    Font font;
    std::unique_ptr<UiRenderer> ui;
    Picture picture;
};

TEST_F(PlaygroundRender, ShowsTheSceneAndTheMarkerWhereTheCameraSeesIt) {
    World& w = game->world();
    for (int i = 0; i < 3; ++i) w.frame(1.0f / 60.0f);
    ASSERT_EQ(picture.width, window->drawableWidth());
    ASSERT_GT(picture.width, 0);

    // Not blank: many colours (light, shade, fog, materials) across the frame.
    EXPECT_GT(distinctColours(picture.rgba.data(), picture.rgba.size() / 4), 60u);
    EXPECT_EQ(renderer->stats().cameras, 1);  // the main view; the minimap is flat, with no camera

    // The marker's centre, projected with the main camera, is green on the picture.
    GameObject* marker = w.find("Marker");
    GameObject* cameraObject = w.find("Main Camera");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(cameraObject, nullptr);
    const Camera* camera = cameraObject->getComponent<Camera>();
    // The view is built from the camera object's position and rotation after the last frame, the
    // same state that frame left behind.
    CameraView view{camera, cameraObject->transform().position(), cameraObject->transform().rotation()};
    PixelRect vp = viewportPixels(*camera, picture.width, picture.height);
    // The aspect ratio comes from the camera's viewport, not the whole picture, as the two can
    // differ.
    Projected p = project(viewProjection(view, static_cast<float>(vp.width) / static_cast<float>(vp.height)),
                          marker->transform().position());
    // A point behind the camera can still project to plausible fractions, so this is settled
    // before x and y are used.
    ASSERT_TRUE(p.inFront());
    ASSERT_GT(p.x, 0.0f);
    ASSERT_LT(p.x, 1.0f);
    int px = vp.x + static_cast<int>(p.x * static_cast<float>(vp.width));
    // The projection and viewport count y from the bottom, the picture from the top. With a full
    // 1280 by 720 viewport, a projected (0.5, 0.25) lands on px 640 and py 720 - 1 - 180 = 539.
    int py = picture.height - 1 - (vp.y + static_cast<int>(p.y * static_cast<float>(vp.height)));
    Colour c = pixel(picture, px, py);
    // Green must lead red and blue by more than 30 of 255, which a grey or white surface can't do
    // however brightly it is lit.
    EXPECT_GT(c.g, c.r + 30) << "at " << px << "," << py << ": " << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.g, c.b + 30) << "at " << px << "," << py;

    // The sky (the camera's background) shows above the horizon.
    Colour bg{static_cast<int>(camera->background.r * 255), static_cast<int>(camera->background.g * 255),
              static_cast<int>(camera->background.b * 255)};
    int skyPixels = 0;
    // Samples every fourth pixel of every fourth row in the top third: 60 rows of 320 in a 1280 by
    // 720 view. A sample is sky when its three channel differences add up to less than 24, which
    // leaves room for rounding.
    for (int y = 0; y < picture.height / 3; y += 4)
        for (int x = 0; x < vp.width; x += 4) {
            Colour s = pixel(picture, x, y);
            if (std::abs(s.r - bg.r) + std::abs(s.g - bg.g) + std::abs(s.b - bg.b) < 24) ++skyPixels;
        }
    EXPECT_GT(skyPixels, 100);
}

TEST_F(PlaygroundRender, TheWaitBarFillsWhileTheTruckStandsInTheSpot) {
    World& w = game->world();
    GameObject* truck = w.find("Truck");
    GameObject* spot = w.find("Parking Spot");
    GameObject* fill = w.find("Bar Fill");
    ASSERT_TRUE(truck && spot && fill);
    // A frame with the truck still where the scene put it gives the empty bar to compare with.
    w.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(fill->getComponent<Image>()->fillAmount(), 0.0f);
    truck->transform().setPosition(spot->transform().position());
    for (int i = 0; i < 60; ++i) w.frame(1.0f / 60.0f);  // 50 physics steps
    // One second fills a quarter, so a full wait is four seconds. The tolerance of 0.02 is 0.08 s,
    // or four physics steps.
    EXPECT_NEAR(fill->getComponent<Image>()->fillAmount(), 0.25f, 0.02f);
}

TEST_F(PlaygroundRender, EveryQualityLevelDraws) {
    World& w = game->world();
    for (int level = 0; level < 3; ++level) {
        w.graphics().setQualityLevel(level);
        w.frame(1.0f / 60.0f);
        EXPECT_GT(distinctColours(picture.rgba.data(), picture.rgba.size() / 4), 60u) << "level " << level;
        std::string error;
        // Checked inside the loop so that a GL error is reported against the level that raised it.
        EXPECT_FALSE(gl::checkError("frame", error)) << error << " at level " << level;
    }
}

// At half the render scale the view is drawn at half the width and height and stretched over the
// whole window: every quarter of the picture shows the scene much as at the full size, only softer.
TEST_F(PlaygroundRender, AtHalfTheRenderScaleTheViewStillFillsTheWindow) {
    World& w = game->world();
    // Averages the four quarters in the order top left, top right, bottom left, bottom right, from
    // every third pixel each way. It reads `picture` as it stands at the call, so a frame must
    // have been drawn first. Multiplying before halving leaves no gap at odd sizes: a height of
    // 721 splits into 0 to 359 and 360 to 720.
    auto quarterMeans = [&] {
        std::vector<Colour> means;
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                long r = 0, g = 0, b = 0, n = 0;
                for (int y = qy * picture.height / 2; y < (qy + 1) * picture.height / 2; y += 3)
                    for (int x = qx * picture.width / 2; x < (qx + 1) * picture.width / 2; x += 3) {
                        Colour c = pixel(picture, x, y);
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++n;
                    }
                means.push_back({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
            }
        return means;
    };
    w.frame(1.0f / 60.0f);
    const std::vector<Colour> full = quarterMeans();
    w.graphics().setRenderScale(50);
    w.frame(1.0f / 60.0f);
    // Half sizes round up: 1280 gives 640, and 1281 would give 641.
    EXPECT_EQ(renderer->stats().viewWidth, (picture.width + 1) / 2);
    EXPECT_EQ(renderer->stats().viewHeight, (picture.height + 1) / 2);
    const std::vector<Colour> half = quarterMeans();
    // Comparing quarter by quarter catches a small view left in one corner, which an average over
    // the whole picture could hide.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(half[i].r, full[i].r, 12) << "quarter " << i;
        EXPECT_NEAR(half[i].g, full[i].g, 12) << "quarter " << i;
        EXPECT_NEAR(half[i].b, full[i].b, 12) << "quarter " << i;
    }
    EXPECT_GT(distinctColours(picture.rgba.data(), picture.rgba.size() / 4), 60u);
    std::string error;
    EXPECT_FALSE(gl::checkError("frame", error)) << error;
}

// The command itself: `morphbot --screenshot FILE --frames N --scene playground` writes the picture.
TEST(ScreenshotCommand, WritesAPng) {
    // Set in the parent before the fork, so the child inherits it through execv.
    useOffscreenWithoutDisplay();
    std::filesystem::path out = std::filesystem::temp_directory_path() / ("mb_shot_" + std::to_string(getpid()) + ".png");
    // The process id keeps concurrent runs apart; removing any leftover makes sure the picture
    // read below was written by this child.
    std::filesystem::remove(out);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Named so that the pointer in `args` stays valid until execv.
        std::string file = out.string();
        const char* args[] = {MB_BINARY, "--screenshot", file.c_str(), "--frames", "3", "--scene", "playground",
                              "--memory-prefs", nullptr};
        execv(MB_BINARY, const_cast<char* const*>(args));
        // Reached only when execv fails. `_exit` leaves without running the test program's exit
        // handlers or flushing its copied buffers a second time, and 127 fails the parent's status
        // check.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, matching the four-byte step of
    // `distinctColours`; `n` receives the file's own channel count.
    unsigned char* data = stbi_load(out.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_GT(distinctColours(data, static_cast<std::size_t>(w) * h), 60u);
    stbi_image_free(data);
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace mb
