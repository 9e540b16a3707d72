// The play scene as the game runs it headless (Bullet physics, the city, a level under way):
// one frame of 1/60 s, logic and physics, with the robot walking and with a truck being driven;
// a minute of play of each of the levels 1 to 6, the robot walking (the counter is how many times
// faster than real time it ran); one frame of level 4 under way with every car, van, walker, bird
// and spinner of the city running, and the same in frames of exactly one physics step; and the
// start-up to the first frame of the play scene (the game made, the assets read, the scene loaded
// and started, one frame run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/Game.h"
#include "kit/WaypointMover.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "play/VehicleUser.h"

namespace {

mb::GameOptions options() {
    mb::GameOptions o;
    o.assetDir = MB_ASSET_DIR;
    o.scene = "gameplay";
    o.memoryPrefs = true;
    return o;
}

// A game on the play scene with `level` set up and, unless `briefing`, its mission started as the
// briefing's button does (the briefing holds the player's input until then).
std::unique_ptr<mb::Game> playing(int level, bool briefing = false) {
    auto game = std::make_unique<mb::Game>(options(), mb::Log::Sink{});
    std::string error;
    if (!game->openAssets(error)) return nullptr;
    game->prefs().setInt("selectedlevel", level);
    if (!game->loadFirstScene(error)) return nullptr;
    mb::World& world = game->world();
    world.frame(1.0f / 60.0f);
    if (briefing) return game;
    for (mb::Button* b : world.findAll<mb::Button>())
        if (b->gameObject().name() == "Start" && b->gameObject().activeInHierarchy()) b->click();
    world.frame(1.0f / 60.0f);
    return game;
}

// The level of the benchmark's argument under way, the robot walking; null (and the benchmark
// skipped) when the play scene does not load.
std::unique_ptr<mb::Game> walking(benchmark::State& state) {
    auto game = playing(static_cast<int>(state.range(0)));
    if (!game) {
        state.SkipWithError("the play scene did not load");
        return nullptr;
    }
    game->world().service<mb::Input>().setAxis(mb::Axis::Move, {0.3f, 1.0f});
    return game;
}

void BM_PlaySceneFrameWalking(benchmark::State& state) {
    auto game = walking(state);
    if (!game) return;
    for (auto _ : state) game->world().frame(1.0f / 60.0f);
}
BENCHMARK(BM_PlaySceneFrameWalking)->Arg(1)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_MinuteOfPlay(benchmark::State& state) {
    auto game = walking(state);
    if (!game) return;
    mb::World& world = game->world();
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3600; ++i) world.frame(1.0f / 60.0f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["xRealTime"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_MinuteOfPlay)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaySceneFrameDriving(benchmark::State& state) {
    auto game = playing(3);
    if (!game) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    mb::World& world = game->world();
    mb::Input& input = world.service<mb::Input>();
    // Walk up to the carrier and get in, as a player does, then drive in circles.
    for (int i = 0; i < 600; ++i) {
        auto users = world.findAll<mb::VehicleUser>();
        if (!users.empty() && users.front()->vehicleInReach()) break;
        input.setAxis(mb::Axis::Move, {-0.45f, 1.0f});
        world.frame(1.0f / 60.0f);
    }
    input.setAxis(mb::Axis::Move, {});
    input.tap(mb::Action::Vehicle);
    world.frame(1.0f / 60.0f);
    input.setAxis(mb::Axis::Move, {0.5f, 0.6f});
    for (auto _ : state) world.frame(1.0f / 60.0f);
    auto users = world.findAll<mb::VehicleUser>();
    state.counters["driving"] = !users.empty() && users.front()->driving() ? 1 : 0;
}
BENCHMARK(BM_PlaySceneFrameDriving)->Unit(benchmark::kMicrosecond);

// Level 4 under way with ten seconds of play behind it.
void cityUnderWay(benchmark::State& state, float frameStep) {
    auto game = playing(4);
    if (!game) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    mb::World& world = game->world();
    for (int i = 0; i < 600; ++i) world.frame(1.0f / 60.0f);
    for (auto _ : state) world.frame(frameStep);
    int cars = 0, walkers = 0;
    for (mb::WaypointMover* m : world.findAll<mb::WaypointMover>()) {
        bool moving = m->currentSpeed() > 0.0f;
        if (m->gameObject().compareTag("traffic")) cars += moving ? 1 : 0;
        if (m->gameObject().compareTag("Emerald AI")) walkers += moving ? 1 : 0;
    }
    state.counters["carsMoving"] = cars;
    state.counters["walkersMoving"] = walkers;
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
void BM_PlaySceneFrameCityLife(benchmark::State& state) { cityUnderWay(state, 1.0f / 60.0f); }
void BM_PlaySceneStepFrameCityLife(benchmark::State& state) { cityUnderWay(state, mb::Time::kFixedStep); }
BENCHMARK(BM_PlaySceneFrameCityLife)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySceneStepFrameCityLife)->Unit(benchmark::kMicrosecond);

void BM_StartToFirstPlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto game = playing(1, true);
        if (!game) {
            state.SkipWithError("the play scene did not load");
            return;
        }
        benchmark::DoNotOptimize(game.get());
    }
}
BENCHMARK(BM_StartToFirstPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
