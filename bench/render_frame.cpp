// The cost of a frame as the windowed game draws it, at 1280 x 720 on whatever GL ES 3 the machine
// has (Mesa's software renderer on a machine without a GPU: run under xvfb-run, or with
// SDL_VIDEODRIVER=offscreen where there is no display): the world's frame (logic, physics), the 3D
// view, the retained UI, the GUI pass (Dear ImGui) and glFinish, so that the GL's work is counted.
//
// Scenes: the menu (0) and the play scene at levels 1 to 6 (the briefing over the running world),
// at the Low and Medium quality levels, at the full render scale (100) and at "auto" (0), which the
// game starts with (the frame times choose the scale; the counter `scale` is the one the last frame
// had, in percent), and level 4 at 50. After a warm-up of 120 frames each benchmark draws 600
// frames; its counters are the median and 90th percentile frame time (ms), the processor time of a
// frame summed over every thread (cpu_ms: the work done, which other programs on the machine
// disturb less than the wall time), the draw calls of a frame and the cameras drawn. BM_UiPass
// draws the same frames with the 3D view finished first and times only the UI: the retained UI,
// the GUI pass and their GL work.
//
//   LP_NUM_THREADS=4 taskset -c 0-3 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_frame

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/Game.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImGuiGui.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "kit/WaypointMover.h"
#include "platform/Button.h"
#include "platform/RenderScaleSetting.h"
#include "platform/World.h"
#include "play/FollowCamera.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr float kStep = 1.0f / 60.0f;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The processor time of the whole process (the GL's threads too), in milliseconds: the work done,
// which other programs on the machine disturb less than the wall time.
double processMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A game on the scene with its assets read and a window (offscreen where there is no display) with
// no vsync, for both fixtures below; false, with the error, when either fails.
bool openGameAndWindow(mb::GameOptions o, std::unique_ptr<mb::Game>& game, std::unique_ptr<mb::Window>& window,
                       std::string& error) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    o.assetDir = MB_ASSET_DIR;
    o.memoryPrefs = true;
    game = std::make_unique<mb::Game>(o, [](mb::Log::Level, const std::string&) {});
    mb::WindowOptions wo;
    wo.vsync = false;
    return game->openAssets(error) && (window = mb::Window::open(wo, error)) != nullptr;
}

// The game in a window as RunWindowed sets it up, on one scene at one quality level.
struct WindowedGame {
    std::unique_ptr<mb::Game> game;
    std::unique_ptr<mb::Window> window;
    std::unique_ptr<mb::SceneRenderer> scene;
    mb::Font font;
    std::unique_ptr<mb::UiRenderer> ui;
    std::string error;
    bool finishBeforeUi = false;  // glFinish after the 3D view, so that the UI's time stands alone
    Clock::time_point uiStart, glDone;

    bool open(int level, int quality, int renderScale) {
        mb::GameOptions o;
        o.userSettings = false;
        o.scene = level == 0 ? "mainmenu" : "gameplay";
        if (!openGameAndWindow(o, game, window, error)) return false;
        mb::World& world = game->world();
        mb::Preferences& prefs = game->prefs();
        prefs.setInt("PP", 1);  // the main menu itself, not the privacy notice
        prefs.setInt("unlockedlevels", 6);
        prefs.setInt("selectedlevel", std::max(level, 1));
        prefs.setFloat("quality", static_cast<float>(quality));  // what the settings panel applies
        world.graphics().setQualityLevel(quality);
        prefs.setInt(mb::RenderScaleSetting::kKey, renderScale);
        world.graphics().setRenderScale(renderScale);
        scene = std::make_unique<mb::SceneRenderer>();
        ui = std::make_unique<mb::UiRenderer>();
        if (!scene->init(error) || !font.load(mb::ImGuiGui::kDefaultFont, error) || !ui->init(font, error))
            return false;
        scene->prepare(quality);
        if (!world.service<mb::ImGuiGui>().init(window->sdlWindow(), window->glContext(), error)) return false;
        if (!game->loadFirstScene(error)) return false;
        world.addSystem(mb::SystemPhase::Render, [this](mb::World& w) {
            int dw = window->drawableWidth(), dh = window->drawableHeight();
            Clock::time_point layoutStart = Clock::now();
            mb::ScreenTint tint = ui->prepare(mb::layoutUi(w, static_cast<float>(dw), static_cast<float>(dh)), nullptr, dw, dh);
            const double layoutMs = msSince(layoutStart);
            scene->render(w, dw, dh, w.time().deltaTime(), tint);
            if (finishBeforeUi) glFinish();
            uiStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(layoutMs));
            ui->draw();
        });
        world.addSystem(mb::SystemPhase::Present, [this](mb::World&) {
            glFinish();
            glDone = Clock::now();
            window->swap();
        });
        return true;
    }
    // One turn of the windowed loop: the frame and the lookup the loop makes for mouse look; the
    // frame's time goes to the "auto" render scale, as the game's loop gives it.
    void frame() {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(game->world().findFirst<mb::FollowCamera>());
        game->world().frame(kStep);
        scene->addFrameTime(msSince(start));
    }
    ~WindowedGame() {
        if (game) game->world().service<mb::ImGuiGui>().shutdown();
        ui.reset();
        scene.reset();
        if (game) game->world().unloadAll();
        window.reset();
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void report(benchmark::State& state, const WindowedGame& g, const std::vector<double>& ms, double cpuMs) {
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(std::max<std::size_t>(ms.size(), 1));
    state.counters["p90_ms"] = percentile(ms, 0.9);
    state.counters["drawCalls"] = g.scene->stats().drawCalls;
    state.counters["cameras"] = g.scene->stats().cameras;
    state.counters["scale"] = 100.0 * g.scene->stats().viewWidth / std::max(g.window->drawableWidth(), 1);
    mb::World& world = g.game->world();
    const int level = static_cast<int>(state.range(0));
    const int scale = world.graphics().renderScale();
    state.SetLabel((level == 0 ? std::string("menu") : "level " + std::to_string(level)) + ", " +
                   world.graphics().qualityNames()[static_cast<std::size_t>(world.graphics().qualityLevel())] + ", " +
                   std::to_string(g.window->drawableWidth()) + "x" + std::to_string(g.window->drawableHeight()) + ", " +
                   (scale == mb::Graphics::kAutoRenderScale ? std::string("auto") : std::to_string(scale) + "%"));
}

// The whole frame.
void BM_Frame(benchmark::State& state) {
    WindowedGame g;
    if (!g.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) g.frame();
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    const double cpu = processMs();
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        g.frame();
        ms.push_back(msSince(t));
    }
    report(state, g, ms, processMs() - cpu);
}

// The UI alone: from the end of the 3D view's GL work to the end of the UI's and the GUI pass's.
void BM_UiPass(benchmark::State& state) {
    WindowedGame g;
    if (!g.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    g.finishBeforeUi = true;
    for (int i = 0; i < kWarmUpFrames; ++i) g.frame();
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    const double cpu = processMs();
    for (auto _ : state) {
        g.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(g.glDone - g.uiStart).count());
    }
    report(state, g, ms, processMs() - cpu);
}

void fullSize(benchmark::internal::Benchmark* b) {
    for (int quality : {0, 1})
        for (int level = 0; level <= 6; ++level) b->Args({level, quality, 100});
    // And level 4 at half the render scale.
    b->Args({4, 0, 50});
    b->Args({4, 1, 50});
}
void autoScale(benchmark::internal::Benchmark* b) {
    for (int quality : {0, 1})
        for (int level = 0; level <= 6; ++level) b->Args({level, quality, mb::Graphics::kAutoRenderScale});
}

BENCHMARK(BM_Frame)->Apply(fullSize)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Apply(autoScale)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UiPass)->Apply(fullSize)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawing alone, without the world's frames: the playground per quality level, and the play scene
// with level 4 under way, the robot at its start looking up the avenue at the traffic crossing
// ahead (the city's cars, people and props all running).
struct Playing {
    std::unique_ptr<mb::Game> game;
    std::unique_ptr<mb::Window> window;
    std::unique_ptr<mb::SceneRenderer> scene;
    mb::Font font;
    std::unique_ptr<mb::UiRenderer> ui;
    std::string error;

    bool open(const char* sceneName, int level = 0) {
        mb::GameOptions o;
        o.scene = sceneName;
        if (!openGameAndWindow(o, game, window, error)) return false;
        scene = std::make_unique<mb::SceneRenderer>();
        ui = std::make_unique<mb::UiRenderer>();
        if (level > 0) game->prefs().setInt("selectedlevel", level);
        return scene->init(error) && font.load(mb::ImGuiGui::kDefaultFont, error) &&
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
