// The cost of drawing one frame at 1280 x 720 on whatever GL ES 3 the machine has (Mesa's software
// renderer on a machine without a GPU: run with SDL_VIDEODRIVER=offscreen where there is no
// display), per graphics quality level: the scene gathered, shadows, every camera, the particles,
// the UI, and glFinish so that the GL's work is counted. The playground; and the play scene with
// level 4 under way, the robot at its start looking up the avenue at the traffic crossing ahead
// (the city's cars, people and props all running).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "kit/WaypointMover.h"
#include "platform/Button.h"
#include "platform/World.h"

namespace {

struct Playing {
    std::unique_ptr<mb::Game> game;
    std::unique_ptr<mb::Window> window;
    std::unique_ptr<mb::SceneRenderer> scene;
    mb::Font font;
    std::unique_ptr<mb::UiRenderer> ui;
    std::string error;

    bool open(const char* sceneName, int level = 0) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mb::GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = sceneName;
        game = std::make_unique<mb::Game>(o, [](mb::Log::Level, const std::string&) {});
        mb::WindowOptions wo;
        wo.vsync = false;
        if (!game->openAssets(error) || !(window = mb::Window::open(wo, error))) return false;
        scene = std::make_unique<mb::SceneRenderer>();
        ui = std::make_unique<mb::UiRenderer>();
        if (level > 0) game->prefs().setInt("selectedlevel", level);
        return scene->init(error) && font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error) &&
               ui->init(font, error) && game->loadFirstScene(error);
    }
    void draw(benchmark::State& state) {
        mb::World& world = game->world();
        world.graphics().setQualityLevel(static_cast<int>(state.range(0)));
        int w = window->drawableWidth(), h = window->drawableHeight();
        for (auto _ : state) {
            scene->render(world, w, h, 1.0f / 60.0f);
            ui->draw(mb::layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
            glFinish();
        }
        state.counters["drawCalls"] = scene->stats().drawCalls;
        state.SetLabel(world.graphics().qualityNames()[static_cast<std::size_t>(world.graphics().qualityLevel())]);
    }
    ~Playing() {
        ui.reset();
        scene.reset();
        if (game) game->world().unloadAll();
        window.reset();
    }
};

void BM_PlaygroundFrame(benchmark::State& state) {
    Playing p;
    if (!p.open("playground")) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    p.draw(state);
}
BENCHMARK(BM_PlaygroundFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaySceneLevel4Frame(benchmark::State& state) {
    Playing p;
    if (!p.open("gameplay", 4)) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    // The mission started, as the briefing's button does, and five seconds of play: the traffic
    // and the people are on their way.
    mb::World& world = p.game->world();
    for (mb::Button* b : world.findAll<mb::Button>())
        if (b->gameObject().name() == "Start" && b->gameObject().activeInHierarchy()) b->click();
    for (int i = 0; i < 300; ++i) world.frame(1.0f / 60.0f);
    p.draw(state);
    int moving = 0;
    for (mb::GameObject* car : world.findAllWithTag("traffic"))
        if (mb::WaypointMover* m = car->getComponent<mb::WaypointMover>()) moving += m->currentSpeed() > 0.0f ? 1 : 0;
    state.counters["trafficMoving"] = moving;
}
BENCHMARK(BM_PlaySceneLevel4Frame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
