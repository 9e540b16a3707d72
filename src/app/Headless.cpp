/*
 * Runs the game in fixed steps, either as the demo or as an ordinary run with a recorder attached.
 * Both open the assets, load the first scene, and stop at the frame limit, a quit request or a
 * signal. The signal handler only sets a flag, read before each counted frame, so a frame in
 * progress is finished.
 */
#include "app/Headless.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>
#include <thread>

#include "app/Demo.h"
#include "app/RunRecording.h"
#include "platform/Numbers.h"

namespace mb {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

// The demo's levels once, frame after frame as fast as it goes, until the frames are up.
int playDemo(Game& game, const Demo::Plan& plan, std::optional<std::int64_t> limit, std::ostream& out) {
    World& world = game.world();
    std::int64_t frames = 0;
    Demo demo(game);
    const bool done = demo.play(
        [&](float step) {
            // The test comes before the frame, so a limit of 0 runs none and a limit of 60 runs 60
            // at most.
            if (interrupted || world.application().quitRequested() || (limit && frames >= *limit)) return false;
            world.frame(step);
            ++frames;
            return true;
        },
        plan);
    demo.handBack();
    // Run outside the callback, so neither the limit nor the printed frame count includes it.
    world.frame(kHeadlessFrameStep);  // the main menu loads
    out << "demo: " << demo.levelsPlayed() << " levels played, " << demo.levelsSkipped() << " skipped, "
        << demo.levelsStopped() << " stopped; " << frames << " frames" << (done ? "" : " (the frames ran out)")
        << "; the player's store is back, scene \"" << world.activeSceneName() << "\"\n";
    return demo.levelsStopped() ? 1 : 0;
}

}  // namespace

// The sink keeps a reference to the stream, which must outlive it and its copies.
Log::Sink printingLogSink(std::ostream& err, bool verbose) {
    return [&err, verbose](Log::Level level, const std::string& text) {
        if (level == Log::Level::Info && !verbose) return;
        err << "morphbot: " << toString(level) << ": " << text << "\n";
    };
}

int runHeadless(const HeadlessRun& run, std::ostream& out, std::ostream& err) {
    Game game(run.game, printingLogSink(err, run.verbose));
    std::string error;
    if (!game.openAssets(error)) {
        err << "morphbot: " << error << "\n";
        return 1;
    }
    std::optional<std::int64_t> limit = run.frames;
    // Seconds win over a frame count. Rounding matters because the float step is slightly above
    // 1/60: 2.5 s gives 149.99999, which becomes 150 frames instead of 149.
    if (run.seconds) limit = std::llround(*run.seconds / static_cast<double>(kHeadlessFrameStep));
    if (run.demo) {
        if (!game.loadFirstScene(error)) {
            err << "morphbot: " << error << "\n";
            return 1;
        }
        // A signal caught in an earlier run of this process would otherwise end this one before
        // its first frame.
        interrupted = 0;
        auto previousInt = std::signal(SIGINT, onInterrupt);
        auto previousTerm = std::signal(SIGTERM, onInterrupt);
        Demo::Plan plan;
        plan.firstLevel = run.demoLevel;
        const int status = playDemo(game, plan, limit, out);
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
        return status;
    }
    RecordingOptions ro;
    if (run.record) ro.recordFile = *run.record;
    ro.replaysFolder = replaysFolder(run.env);
    // Built before the first scene loads, because a recording can only start from a scene load.
    RunRecording recording(game, ro);
    if (!game.loadFirstScene(error)) {
        err << "morphbot: " << error << "\n";
        return 1;
    }
    World& world = game.world();

    // Without a limit the run keeps the pace of a clock, so that it does not spin a core flat out.
    interrupted = 0;
    auto previousInt = std::signal(SIGINT, onInterrupt);
    auto previousTerm = std::signal(SIGTERM, onInterrupt);
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeadlessFrameStep));

    std::int64_t frames = 0;
    while (!limit || frames < *limit) {
        if (interrupted || world.application().quitRequested()) break;
        world.frame(kHeadlessFrameStep);
        ++frames;
        // Each deadline counts from the start, so frame 60 is due 60 ticks after it, and time lost
        // in a slow frame is caught up by shorter sleeps.
        if (!limit) std::this_thread::sleep_until(begin + tick * frames);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    if (!recording.finish(error)) {
        err << "morphbot: " << error << "\n";
        return 1;
    }
    out << "headless: " << frames << " frames, " << formatReal(world.time().unscaledTime())
        << " s, scene \"" << world.activeSceneName() << "\", " << world.log().errorCount() << " log errors"
        << (world.application().quitRequested() ? ", the game quit" : "") << "\n";
    return 0;
}

}  // namespace mb
