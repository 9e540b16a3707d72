// What the minimap costs in a frame of the play scene at 1280 x 720, per level, on whatever GL ES 3
// the machine has (Mesa's software renderer without a GPU: SDL_VIDEODRIVER=offscreen where there
// is no display), at Low quality: the flat map as shipped, the minimap of old (a second,
// orthographic camera drawing the scene again into the minimap's rectangle), and no minimap at
// all. The scene gathered, every camera, the map, and glFinish so that the GL's work is counted;
// the UI is left out (it is the same in all three). BM_FlatMapAlone times the flat map by itself.
//
//   bench_minimap --benchmark_filter='Level/2'      one level
//   counters: drawCalls, cameras per frame; "CPU" is the whole process's (the GL's threads too),
//   which a busy machine disturbs less than the real time

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"
#include "level/StoredKeys.h"
#include "platform/Camera.h"
#include "platform/Minimap.h"
#include "platform/World.h"

namespace {

enum Mode { Flat = 0, OldCamera = 1, None = 2 };

struct PlayScene {
    std::unique_ptr<mb::Game> game;
    std::unique_ptr<mb::Window> window;
    std::unique_ptr<mb::SceneRenderer> scene;
    std::string error;

    bool open(int level, Mode mode) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mb::GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = "gameplay";
        game = std::make_unique<mb::Game>(o, [](mb::Log::Level, const std::string&) {});
        mb::WindowOptions wo;
        wo.vsync = false;
        wo.width = 1280;
        wo.height = 720;
        if (!game->openAssets(error) || !(window = mb::Window::open(wo, error))) return false;
        scene = std::make_unique<mb::SceneRenderer>();
        if (!scene->init(error)) return false;
        mb::World& w = game->world();
        mb::keys::selectedlevel.write(w.prefs(), level);
        if (!game->loadFirstScene(error)) return false;
        w.graphics().setQualityLevel(0);
        for (int i = 0; i < 60; ++i) w.frame(1.0f / 60.0f);  // the level set up, the first looks done
        mb::Minimap* map = w.service<mb::Minimaps>().shown();
        if (!map) {
            error = "the play scene shows no minimap";
            return false;
        }
        if (mode != Flat) map->frame.reset();
        if (mode == OldCamera) {
            // The minimap as the play scene had it before it became a flat map.
            mb::Camera& c = map->gameObject().addComponent<mb::Camera>();
            c.orthographic = true;
            c.orthographicSize = 40;
            c.depth = 1;
            c.viewportX = 0.78f;
            c.viewportY = 0.4f;
            c.viewportWidth = 0.2f;
            c.viewportHeight = 0.3f;
            c.background = {0.2f, 0.25f, 0.3f, 1};
            map->gameObject().transform().setEulerAngles({90, 0, 0});
            w.frame(1.0f / 60.0f);
        }
        return true;
    }
    ~PlayScene() {
        scene.reset();
        if (game) game->world().unloadAll();
        window.reset();
    }
};

void BM_Level(benchmark::State& state) {
    PlayScene p;
    const auto mode = static_cast<Mode>(state.range(1));
    if (!p.open(static_cast<int>(state.range(0)), mode)) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    mb::World& world = p.game->world();
    int w = p.window->drawableWidth(), h = p.window->drawableHeight();
    for (auto _ : state) {
        p.scene->render(world, w, h, 1.0f / 60.0f);
        glFinish();
    }
    state.counters["drawCalls"] = p.scene->stats().drawCalls;
    state.counters["cameras"] = p.scene->stats().cameras;
    state.SetLabel(mode == Flat ? "flat map" : mode == OldCamera ? "minimap camera" : "no minimap");
}
BENCHMARK(BM_Level)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {Flat, OldCamera, None}})
    ->ArgNames({"level", "map"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The flat map alone, drawn over the last frame: what it adds to a frame.
void BM_FlatMapAlone(benchmark::State& state) {
    PlayScene p;
    if (!p.open(static_cast<int>(state.range(0)), Flat)) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    mb::World& world = p.game->world();
    int w = p.window->drawableWidth(), h = p.window->drawableHeight();
    mb::MinimapRenderer map;
    int calls = 0;
    p.scene->render(world, w, h, 1.0f / 60.0f);
    for (auto _ : state) {
        calls = map.draw(world, w, h);
        glFinish();
    }
    state.counters["drawCalls"] = calls;
}
BENCHMARK(BM_FlatMapAlone)->Arg(2)->ArgName("level")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
