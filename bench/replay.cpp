// Recording for replays, on the shipped play scene: what a world hash costs (one a second), what
// a frame costs with the recorder attached and without, and how many bytes five minutes of play
// make, with the input of a player on keyboard and mouse (the mouse moving every frame, the frame
// time of a real clock).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/Game.h"
#include "app/Recorder.h"
#include "app/RunWideSnapshot.h"
#include "app/WorldHash.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace {

std::unique_ptr<mb::Game> playScene() {
    mb::restoreRunWideSnapshot({});
    mb::GameOptions options;
    options.assetDir = MB_ASSET_DIR;
    options.memoryPrefs = true;
    options.userSettings = false;
    options.scene = "gameplay";
    auto game = std::make_unique<mb::Game>(options, [](mb::Log::Level, const std::string&) {});
    std::string error;
    if (!game->openAssets(error)) return nullptr;
    return game;
}

// A player's hands: the mouse moves every frame, the keys change now and then, the clock jitters.
struct Player {
    std::uint32_t seed = 7;
    float next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    float frame(mb::Input& input, int n) {
        input.addMouseMotion(next() * 12.0f - 6.0f, next() * 6.0f - 3.0f);
        if (n % 20 == 0) input.setAxis(mb::Axis::Move, {next() * 2.0f - 1.0f, next()});
        if (n % 120 == 0) input.tap(mb::Action::Fire);
        return 1.0f / 60.0f + (next() - 0.5f) * 0.004f;
    }
};

void BM_WorldHash(benchmark::State& state) {
    auto game = playScene();
    std::string error;
    if (!game || !game->loadFirstScene(error)) return state.SkipWithError("no play scene");
    for (int i = 0; i < 120; ++i) game->world().frame(1.0f / 60.0f);
    for (auto _ : state) benchmark::DoNotOptimize(mb::worldHash(game->world()));
    state.counters["objects"] = static_cast<double>(game->world().objectCount());
}

void frames(benchmark::State& state, bool recorded) {
    auto game = playScene();
    if (!game) return state.SkipWithError("no assets");
    std::unique_ptr<mb::Recorder> recorder;
    if (recorded) recorder = std::make_unique<mb::Recorder>(*game, mb::RecorderOptions{false, true});
    std::string error;
    if (!game->loadFirstScene(error)) return state.SkipWithError("no play scene");
    mb::World& world = game->world();
    mb::Input& input = world.service<mb::Input>();
    Player player;
    int n = 0;
    for (int i = 0; i < 120; ++i) world.frame(player.frame(input, n++));
    for (auto _ : state) world.frame(player.frame(input, n++));
}

void BM_PlaySceneFrame(benchmark::State& state) { frames(state, false); }
void BM_PlaySceneFrameRecorded(benchmark::State& state) { frames(state, true); }

// Five minutes of the play scene, 18,000 frames: the bytes of the file that --record writes.
void BM_FiveMinutesRecorded(benchmark::State& state) {
    for (auto _ : state) {
        auto game = playScene();
        if (!game) return state.SkipWithError("no assets");
        mb::Recorder recorder(*game, mb::RecorderOptions{true, false});
        std::string error;
        if (!game->loadFirstScene(error)) return state.SkipWithError("no play scene");
        mb::World& world = game->world();
        mb::Input& input = world.service<mb::Input>();
        Player player;
        for (int n = 0; n < 5 * 60 * 60; ++n) world.frame(player.frame(input, n));
        state.counters["bytes"] = static_cast<double>(recorder.bytes(false, mb::ReplayEnding::Finished).size());
        state.counters["frames"] = static_cast<double>(recorder.frames());
    }
}

}  // namespace

BENCHMARK(BM_WorldHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySceneFrameRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveMinutesRecorded)->Unit(benchmark::kMillisecond)->Iterations(1);
