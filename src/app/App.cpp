/*
 * Turns a parsed command line into one run and its exit status. Help, version, prefs and check
 * return first, before any search for game assets; the other commands share one asset folder
 * lookup and end there if it finds none. The chosen command's options are then copied into the run
 * structure of a windowed, headless, scenario or replay runner, whose result becomes the status.
 * Play and replay first ask whether a window is available and can go on headless when it isn't.
 */
#include "app/App.h"

#include <ostream>

#include "app/AssetLookup.h"

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Headless.h"
#include "app/RegisterTypes.h"
#include "app/ReplayCommand.h"
#include "app/RunWindowed.h"
#include "app/ScenarioCommand.h"
#include "app/Version.h"
#include "data/CheckCommand.h"
#include "engine/prefs/PreferencePath.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

// The words after "prefs" decide how the file is opened: commands that only look get a copy of the
// values in memory, the others get the live store. Status 2 means no path could be worked out and
// 1 that the file can't be read or used; otherwise the status is that of runPrefsCommand.
int prefsCommand(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> file = resolvePreferencePath(cl.prefsPath, processEnv);
    if (!file) {
        err << "morphbot: no place for the preferences file: set HOME or MORPHBOT_PREFS, or give --prefs PATH\n";
        return 2;
    }
    if (!prefsCommandChangesStore(cl.prefsArgs)) {
        // Reading never creates, changes or moves the file; a damaged one is only reported.
        std::string error;
        std::optional<MemoryPreferences> values = SqlitePreferences::read(*file, error);
        if (!values) {
            err << "morphbot: the preferences file \"" << file->string() << "\" can't be read: " << error << "\n";
            return 1;
        }
        return runPrefsCommand(cl.prefsArgs, *values, out, err);
    }
    std::unique_ptr<Preferences> store =
        SqlitePreferences::open(*file, [&err](const std::string& line) { err << "morphbot: " << line << "\n"; });
    // A non-null store is not enough here: open can return another kind of Preferences, and an
    // edit made there would not reach the file. The cast gives null for any other kind, and for a
    // null store too.
    if (!dynamic_cast<SqlitePreferences*>(store.get())) {
        // The game would go on in memory; a tool that edits the file must not pretend to.
        err << "morphbot: the preferences file \"" << file->string() << "\" can't be used\n";
        return 1;
    }
    return runPrefsCommand(cl.prefsArgs, *store, out, err);
}

int checkCommand(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    registerAllTypes();  // the documents name the game's component types
    return runCheckCommand(cl.files, out, err);
}

// The asset folder for a run; nullopt, with the places looked in told to `err`, when there is none.
std::optional<std::filesystem::path> assetFolder(const CommandLine& cl, const AppEnvironment& env, std::ostream& err) {
    AssetSearch search;
    search.commandLine = cl.assetDir;
    search.env = env.env;
    search.executable = env.executable;
    search.installedRelative = env.installedAssetDir;
    search.compiledIn = env.compiledAssetDir;
    AssetFolder found = findAssetFolder(search);
    // The search stops at the place it takes, so when a folder was found the last entry of looked
    // is that folder and not a rejected one.
    if (!found.dir) err << "morphbot: " << found.error << "\n";
    else if (cl.verbose) err << "morphbot: assets: " << found.looked.back() << "\n";
    return found.dir;
}

// Shared by windowed and headless play, so both start the game from the same choices. A windowed
// replay takes replayGameOptions instead, because the recording brings its own scene and seed.
GameOptions gameOptions(const CommandLine& cl, const std::filesystem::path& assetDir) {
    GameOptions g;
    g.assetDir = assetDir;
    g.scene = cl.scene;
    g.seed = cl.seed;
    g.prefsPath = cl.prefsPath;
    g.memoryPrefs = cl.memoryPrefs;
    g.userControls = true;
    return g;
}

int headless(const CommandLine& cl, const std::filesystem::path& assetDir, const EnvLookup& env, std::ostream& out,
             std::ostream& err) {
    HeadlessRun run;
    run.game = gameOptions(cl, assetDir);
    run.frames = cl.frames;
    run.seconds = cl.seconds;
    run.verbose = cl.verbose;
    run.record = cl.record;
    run.env = env;
    run.demo = cl.demo;
    // The parser accepts --level only together with --demo, so without the demo this is just the
    // default of 1.
    run.demoLevel = cl.level.value_or(1);
    return runHeadless(run, out, err);
}

}  // namespace

int runMorphbot(const std::vector<std::string>& args, const AppEnvironment& env, std::ostream& out,
                std::ostream& err) {
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.commandLine) {
        err << "morphbot: " << parsed.error << "\n\n" << usageText();
        return 2;
    }
    const CommandLine& cl = *parsed.commandLine;
    switch (cl.command) {
        case AppCommand::Help:
            out << usageText();
            return 0;
        case AppCommand::Version:
            out << versionText();
            return 0;
        case AppCommand::Prefs:
            return prefsCommand(cl, out, err);
        case AppCommand::Check:
            return checkCommand(cl, out, err);
        default: break;
    }
    // The rest run the game, on its assets.
    const std::optional<std::filesystem::path> assets = assetFolder(cl, env, err);
    // Scenario and replay keep 1 for a failed scenario or a world that differs, so missing assets
    // give them 2; the plain game runs give 1.
    if (!assets) return cl.command == AppCommand::Scenario || cl.command == AppCommand::Replay ? 2 : 1;
    switch (cl.command) {
        case AppCommand::Scenario: {
            ScenarioOptions options;
            options.assetDir = *assets;
            options.seed = cl.seed;
            options.prefsPath = cl.prefsPath;
            options.verbose = cl.verbose;
            options.isolate = env.isolateScenarios;
            options.record = cl.record;
            options.lastMinuteFolder = userFolder(UserFolder::State, env.env);
            // The subfolder is added only when a state folder was found; otherwise the option
            // stays empty.
            if (options.lastMinuteFolder) *options.lastMinuteFolder /= "replays";
            return runScenarioFiles(cl.files, options, out, err);
        }
        case AppCommand::Replay: {
            std::string whyNot;
            // With --headless the window is not asked for, whyNot stays empty and the message
            // below is skipped. Without it, a missing window is explained and the same file is
            // replayed headless.
            if (!cl.headless && windowAvailable(whyNot)) {
                WindowedRun run;
                run.game = replayGameOptions(*assets);
                run.replay = cl.replay;
                run.windowSize = cl.windowSize;
                run.verbose = cl.verbose;
                return runWindowed(run, out, err);
            }
            if (!cl.headless) err << "morphbot: " << whyNot << "; replaying headless instead\n";
            ReplayRun run;
            run.assetDir = *assets;
            run.file = *cl.replay;
            run.verbose = cl.verbose;
            return runReplayHeadless(run, out, err);
        }
        case AppCommand::Headless:
            return headless(cl, *assets, env.env, out, err);
        case AppCommand::Play: {
            std::string whyNot;
            if (windowAvailable(whyNot)) {
                WindowedRun run;
                run.game = gameOptions(cl, *assets);
                run.frames = cl.frames;
                run.seconds = cl.seconds;
                run.screenshot = cl.screenshot;
                run.presses = cl.presses;
                run.windowSize = cl.windowSize;
                run.verbose = cl.verbose;
                run.record = cl.record;
                run.demo = cl.demo;
                run.demoLevel = cl.level.value_or(1);
                return runWindowed(run, out, err);
            }
            // A picture needs the window, so this request fails instead of falling back to a
            // headless run that would end without the file.
            if (cl.screenshot) {
                err << "morphbot: can't take a screenshot: " << whyNot << "\n";
                return 1;
            }
            err << "morphbot: " << whyNot << "; running headless instead\n";
            return headless(cl, *assets, env.env, out, err);
        }
        default: break;
    }
    // Reached only by a command that neither switch handles, such as a new AppCommand value
    // without a case here.
    return 2;
}

}  // namespace mb
