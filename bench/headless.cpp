// Headless speed: a minute of play of the play scene with a level running (level 1 started, its
// timer counting), as `morphbot --headless` runs it: 3600 frames of 1/60 s with the Bullet physics.
// The figure to watch is the wall time of that minute (the target: under 60 ms, 1000 times faster
// than real time); "speedup" says how many times faster than real time it ran.

#include <benchmark/benchmark.h>

#include <string>

#include "app/Game.h"
#include "level/StoredKeys.h"
#include "level/mygamemanager.h"

namespace {

constexpr int kFramesPerMinute = 3600;
constexpr float kStep = 1.0f / 60.0f;

void BM_HeadlessMinuteOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        mb::GameOptions options;
        options.assetDir = MB_ASSET_DIR;
        options.scene = "gameplay";
        options.memoryPrefs = true;
        auto game = std::make_unique<mb::Game>(options, [](mb::Log::Level, const std::string&) {});
        std::string error;
        if (!game->openAssets(error)) state.SkipWithError(error.c_str());
        mb::keys::selectedlevel.write(game->world().prefs(), 1);
        if (!game->loadFirstScene(error)) state.SkipWithError(error.c_str());
        mb::World& world = game->world();
        if (mb::mygamemanager* results = world.findFirst<mb::mygamemanager>()) results->Startmission();
        state.ResumeTiming();

        for (int i = 0; i < kFramesPerMinute; ++i) world.frame(kStep);

        state.PauseTiming();
        state.counters["physics steps"] = static_cast<double>(world.time().fixedStepCount());
        state.counters["objects"] = static_cast<double>(world.objectCount());
        state.counters["game seconds"] = world.time().timePrecise();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["speedup"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_HeadlessMinuteOfPlay)->Unit(benchmark::kMillisecond)->UseRealTime();
