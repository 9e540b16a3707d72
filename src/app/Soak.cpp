/*
 * Plays the scenes of the build list headless until a wall-clock deadline, feeding random input to
 * each frame. runSoak() opens the assets, then goes round the list: it writes the level
 * preferences, loads the scene and steps frames until the scene's share or the whole time is used
 * up. One Random, started from the run's seed, drives both the level choice and randomInput(), so
 * each extra draw shifts all later ones. Scenes that fail to load drop out of the rotation.
 */
#include "app/Soak.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/Game.h"
#include "app/Headless.h"
#include "data/SceneLibrary.h"
#include "level/StoredKeys.h"
#include "platform/Input.h"
#include "platform/Random.h"

namespace mb {
namespace {

// The system keeps this as a high-water mark, so it doesn't fall when memory is freed: a level
// curve means no new peak. 204800 kilobytes give 200.0.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A player who presses and lets go of actions and pushes the sticks at random, a few times a second.
void randomInput(Input& input, Random& random) {
    // The upper bound is exclusive, so one call in six goes on: about ten a second at 60 frames a
    // second.
    if (random.range(0, 6) != 0) return;
    auto action = static_cast<Action>(random.range(0, kActionCount));
    if (action == Action::Pause || action == Action::Overlay) return;  // a paused game tests little
    switch (random.range(0, 4)) {
        case 0: input.press(action); break;
        case 1: input.release(action); break;
        case 2: input.tap(action); break;
        default: {
            auto axis = static_cast<Axis>(random.range(0, kAxisCount));
            input.setAxis(axis, Axis2{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)});
        }
    }
}

}  // namespace

int runSoak(const SoakRun& run, std::ostream& out, std::ostream& err) {
    GameOptions options;
    options.assetDir = run.assetDir;
    options.memoryPrefs = true;
    // The log's warnings and errors are counted; the first few are shown.
    int shown = 0;
    // The callback holds references to shown and err, so both must outlive game. The twentieth
    // line carries the closing note; the totals in the report come from the log's own count, not
    // from shown.
    Game game(options, [&err, &shown](Log::Level level, const std::string& text) {
        if (level == Log::Level::Info || shown >= 20) return;
        err << "soak: " << toString(level) << ": " << text << (++shown == 20 ? " (no more lines are shown)" : "") << "\n";
    });
    std::string error;
    if (!game.openAssets(error)) {
        err << "soak: " << error << "\n";
        return 1;
    }
    World& world = game.world();
    const std::vector<std::string> scenes = world.buildList();
    if (scenes.empty()) {
        err << "soak: the build list names no scene\n";
        return 1;
    }
    Input& input = world.service<Input>();
    Random random(run.seed);

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.minutes * 60.0));
    std::int64_t frames = 0, loads = 0;
    int minute = 0;
    auto report = [&](const char* when) {
        char line[160];
        std::snprintf(line, sizeof line, "soak: %s: peak %.1f MB, %lld frames, %lld scene loads, %zu log errors\n", when,
                      peakMegabytes(), static_cast<long long>(frames), static_cast<long long>(loads),
                      world.log().errorCount());
        out << line << std::flush;
    };
    // A scene of the build list that does not load (not written yet) is named once and skipped.
    std::vector<bool> skipped(scenes.size(), false);
    std::size_t playable = scenes.size();
    for (std::size_t s = 0; Clock::now() < end; s = (s + 1) % scenes.size()) {
        if (skipped[s]) continue;
        input.clearScripted();
        // As the menus would leave them: a level picked among the unlocked ones.
        const int levels = game.scenes() && game.scenes()->levelCount() > 0 ? game.scenes()->levelCount() : 1;
        // With 5 levels this draws 1 to 5; if 3 are unlocked, the selected one is 1 to 3, so a
        // locked level is not picked.
        const int unlocked = random.range(1, levels + 1);
        keys::unlockedlevels.write(game.prefs(), unlocked);
        keys::selectedlevel.write(game.prefs(), random.range(1, unlocked + 1));
        if (!world.loadSceneNow(scenes[s])) {
            err << "soak: the scene \"" << scenes[s] << "\" does not load; it is left out\n";
            skipped[s] = true;
            // Stopping at zero matters: with every scene skipped, the loop would spin on the
            // continue above until the deadline.
            if (--playable == 0) {
                err << "soak: no scene of the build list loads\n";
                return 1;
            }
            continue;
        }
        ++loads;
        for (std::int64_t f = 0; f < run.framesPerScene && Clock::now() < end; ++f) {
            randomInput(input, random);
            world.frame(kHeadlessFrameStep);
            ++frames;
            // Random play may leave game time stopped; this starts it again after about 120 frames
            // on average, so the scene doesn't stand still for its whole share.
            if (world.time().timeScale() == 0.0f && random.range(0, 120) == 0) world.time().setTimeScale(1.0f);
            // Tested after a frame, so a slow load delays the line, and minutes missed meanwhile
            // follow one per frame.
            if (Clock::now() >= begin + std::chrono::minutes(minute + 1)) {
                ++minute;
                report(("minute " + std::to_string(minute)).c_str());
            }
        }
    }
    report("end");
    return 0;
}

}  // namespace mb
