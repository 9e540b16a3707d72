// The cost of drawing one frame of the playground at 1280 x 720 on whatever GL ES 3 the machine
// has (Mesa's software renderer on a machine without a GPU: run with SDL_VIDEODRIVER=offscreen
// where there is no display), per graphics quality level: the scene gathered, shadows, every
// camera, the particles, the UI, and glFinish so that the GL's work is counted.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "platform/World.h"

namespace {

struct Playground {
    std::unique_ptr<mb::Game> game;
    std::unique_ptr<mb::Window> window;
    std::unique_ptr<mb::SceneRenderer> scene;
    mb::Font font;
    std::unique_ptr<mb::UiRenderer> ui;
    std::string error;

    bool open() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mb::GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = "playground";
        game = std::make_unique<mb::Game>(o, [](mb::Log::Level, const std::string&) {});
        mb::WindowOptions wo;
        wo.vsync = false;
        if (!game->openAssets(error) || !(window = mb::Window::open(wo, error))) return false;
        scene = std::make_unique<mb::SceneRenderer>();
        ui = std::make_unique<mb::UiRenderer>();
        return scene->init(error) && font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error) &&
               ui->init(font, error) && game->loadFirstScene(error);
    }
    ~Playground() {
        ui.reset();
        scene.reset();
        if (game) game->world().unloadAll();
        window.reset();
    }
};

void BM_PlaygroundFrame(benchmark::State& state) {
    Playground p;
    if (!p.open()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    mb::World& world = p.game->world();
    world.graphics().setQualityLevel(static_cast<int>(state.range(0)));
    int w = p.window->drawableWidth(), h = p.window->drawableHeight();
    for (auto _ : state) {
        p.scene->render(world, w, h, 1.0f / 60.0f);
        p.ui->draw(mb::layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
        glFinish();
    }
    state.counters["drawCalls"] = p.scene->stats().drawCalls;
    state.SetLabel(world.graphics().qualityNames()[static_cast<std::size_t>(world.graphics().qualityLevel())]);
}
BENCHMARK(BM_PlaygroundFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
