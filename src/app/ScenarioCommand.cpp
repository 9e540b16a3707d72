/*
 * Runs scenario files and turns their results into an exit status: 0 when the checks pass, 1 when
 * a check fails or the run is lost or crashes, 2 when a file, the assets or the recording can't be
 * handled. Each file gets a newly built game, so no world carries over to the next. With isolation
 * on, that game lives in a forked child, and the parent learns the result from the child's exit
 * status alone.
 */
#include "app/ScenarioCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "app/Game.h"
#include "app/Recorder.h"
#include "app/RunRecording.h"
#include "scenario/ScenarioFile.h"
#include "platform/FileText.h"

namespace mb {

namespace {
// A scenario is a few hundred lines; anything this large is not one.
constexpr std::uint64_t kMaxScenarioBytes = 16u << 20;
}  // namespace

int runScenarioFile(const std::string& file, const ScenarioOptions& options, std::ostream& out, std::ostream& err) {
    std::string text, why;
    if (!readFileText(file, kMaxScenarioBytes, text, why)) {
        err << "morphbot: can't read the scenario file \"" << file << "\": it " << why << "\n";
        return 2;
    }
    std::shared_ptr<const Scenario> scenario = readScenario(text, file, out);
    if (!scenario) return 2;

    GameOptions game;
    game.assetDir = options.assetDir;
    game.seed = options.seed;
    game.prefsPath = options.prefsPath;
    // Without a prefs path the preferences stay in memory.
    game.memoryPrefs = !options.prefsPath;
    game.userSettings = false;  // the same on every machine
    Game g(game, [&err](Log::Level level, const std::string& line) {
        if (level != Log::Level::Info) err << "morphbot: " << toString(level) << ": " << line << "\n";
    });
    std::string error;
    if (!g.openAssets(error)) {
        err << "morphbot: " << error << "\n";
        return 2;
    }
    RecordingOptions ro;
    if (options.record) ro.recordFile = *options.record;
    ro.replaysFolder = options.lastMinuteFolder;
    RunRecording recording(g, ro);
    ScenarioHooks hooks;
    // Recorder hook is set only when there is a recorder; otherwise the hooks stay as
    // default-constructed.
    if (Recorder* r = recording.recorder()) hooks.outsideChange = [r] { r->outsideChange(); };
    bool passed = runScenarioIn(*scenario, g.world(), g.objectIds(), out, options.verbose, hooks);
    if (!passed && recording.keepsLastMinute())
        if (std::optional<std::filesystem::path> kept = recording.keepLastMinute("a failed check in " + file))
            out << "replay: the last minute of " << file << " is in " << kept->string() << "\n";
    if (!recording.finish(error)) {
        err << "morphbot: " << error << "\n";
        return 2;
    }
    return passed ? 0 : 1;
}

namespace {

int runInChild(const std::string& file, const ScenarioOptions& options, std::ostream& out, std::ostream& err) {
    out.flush();
    err.flush();
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return runScenarioFile(file, options, out, err);  // no child: run here
    if (pid == 0) {
        int status = runScenarioFile(file, options, out, err);
        out.flush();
        err.flush();
        std::fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the parent, which is why
        // the streams are flushed by hand first.
        _exit(status);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            err << "morphbot: lost the run of \"" << file << "\"\n";
            return 1;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    out << "FAIL " << file << ": the run crashed";
    if (WIFSIGNALED(status)) out << " (signal " << WTERMSIG(status) << ")";
    out << "\n";
    return 1;
}

}  // namespace

int runScenarioFiles(const std::vector<std::string>& files, const ScenarioOptions& options, std::ostream& out,
                     std::ostream& err) {
    int worst = 0, passed = 0;
    for (const std::string& file : files) {
        int status = options.isolate ? runInChild(file, options, out, err) : runScenarioFile(file, options, out, err);
        if (status == 0) ++passed;
        // The highest status wins: 0, 2, 1 returns 2, with 1 of 3 passed. An empty list returns 0.
        if (status > worst) worst = status;
    }
    if (files.size() > 1)
        out << "scenarios: " << passed << " of " << files.size() << " passed\n";
    return worst;
}

}  // namespace mb
