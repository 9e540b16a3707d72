/*
 * Plays levels by running their scripts as scenarios inside the live game, with a store in memory
 * in place of the player's. `play` walks the plan and `playLevel` resets the game's state, runs
 * one script and sorts the outcome into played, skipped or stopped. The caller supplies each
 * frame, and an exception thrown from the frame hook ends a script early. The constructor switches
 * store and ads over and `handBack` reverses both, after which `play` does nothing.
 */
#include "app/Demo.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>

#include "app/Game.h"
#include "app/RunWideSnapshot.h"
#include "data/SceneLibrary.h"
#include "level/StoredKeys.h"
#include "platform/AdService.h"
#include "platform/FileText.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "scenario/ScenarioFile.h"

namespace mb {
namespace {

constexpr std::uint64_t kMaxScriptBytes = 1u << 20;
constexpr float kFrameStep = 1.0f / 60.0f;  // a script's frames

// Thrown out of a frame to end the level's script at once (the player pressed something, its time
// is up); the run reports it as a stop.
struct DemoStopped : std::exception {
    const char* what() const noexcept override { return "the demo was stopped"; }
};

// The player's settings the demo plays with: the sound mix and the graphics quality.
const char* const kSettingKeys[] = {"music", "sound", "quality"};

// The report of a script's run (or why it can't run), line by line, into the log.
void logReport(Log& log, int level, const std::string& report) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) log.warning("demo: level " + std::to_string(level) + ": " + line);
}

}  // namespace

Demo::Demo(Game& game) : game_(game) {
    World& world = game_.world();
    AdService& ads = world.ads();
    // Read before the ads go off, so that `handBack` can restore the player's choice.
    adsWere_ = ads.enabled();
    ads.setEnabled(false);  // the demo shows the game, not its ads
    // The world now refers to a member of this object, which is why the destructor has to hand
    // back.
    world.setPreferences(store_);
}

Demo::~Demo() { handBack(); }

std::string Demo::scriptName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "demo/level%02d.txt", level);
    return name;
}

void Demo::freshStore() {
    // Cleared first, so that progress made in one level does not reach the next. A setting the
    // player never stored stays unset here too.
    store_.clear();
    Preferences& player = game_.prefs();
    for (const char* key : kSettingKeys)
        if (std::optional<Preferences::Entry> e = player.find(key)) {
            if (e->kind == Preferences::Kind::Float) store_.setFloat(key, e->floatValue);
            else store_.setInt(key, e->intValue);
        }
}

bool Demo::play(const Frame& frame, const Plan& plan) {
    if (!playing_) return false;
    const int levels = game_.scenes() ? game_.scenes()->levelCount() : 0;
    if (levels <= 0) {
        game_.world().log().warning("demo: the game has no levels to play");
        // True, since no frame stopped the demo. It is also the result before the assets are open,
        // when there is no scene library.
        return true;
    }
    int first = plan.firstLevel >= 1 && plan.firstLevel <= levels ? plan.firstLevel : 1;
    // The step sets `first` back to 1: with 3 levels, a first level of 2 and 2 rounds, the order
    // is 2, 3, 1, 2, 3. A first level out of range starts at 1.
    for (int round = 0; plan.rounds == 0 || round < plan.rounds; ++round, first = 1)
        for (int level = first; level <= levels; ++level)
            if (!playLevel(level, frame, plan.levelSeconds)) return false;
    return true;
}

bool Demo::playLevel(int level, const Frame& frame, float seconds) {
    World& world = game_.world();
    const std::filesystem::path file = game_.options().assetDir / scriptName(level);
    std::string text, why;
    if (!readFileText(file.string(), kMaxScriptBytes, text, why)) {
        world.log().warning("demo: level " + std::to_string(level) + " is skipped: its script " + file.string() + " " + why);
        // A skipped level still returns true, as false would end the whole plan.
        ++skipped_;
        return true;
    }
    std::ostringstream problems;
    std::shared_ptr<const Scenario> script = readScenario(text, file.string(), problems);
    if (!script) {
        world.log().warning("demo: level " + std::to_string(level) + " is skipped: its script has lines that are "
                                                                      "not commands");
        logReport(world.log(), level, problems.str());
        ++skipped_;
        return true;
    }

    // As a fresh run of the game: its run-wide values, the random numbers, nothing held down.
    freshStore();
    restoreRunWideSnapshot(RunWideSnapshot{});
    // With a seed in the options each level starts from that same seed, whatever was played before
    // it; otherwise a new `Random` supplies one.
    world.random().setSeed(game_.options().seed.value_or(Random().seed()));
    Input& input = world.service<Input>();
    input.clearScripted();
    input.releaseAll();
    world.log().info("demo: level " + std::to_string(level));

    bool stopped = false, timeUp = false;
    // Whole frames, rounded because 1/60 is not exact in a float: 20 s gives 1200. 0 s gives 0,
    // which the hook takes as no limit.
    const auto limit = static_cast<std::int64_t>(seconds / kFrameStep + 0.5f);
    std::int64_t played = 0;
    ScenarioHooks hooks;
    hooks.frame = [&](float step) {
        // Checked before the frame runs, so a limit of 1200 plays exactly 1200 frames. The flags
        // tell afterwards which of the two reasons ended the script.
        if (limit > 0 && played >= limit) {
            timeUp = true;
            throw DemoStopped();
        }
        if (!frame(step)) {
            stopped = true;
            throw DemoStopped();
        }
        ++played;
        ++frames_;
    };
    hooks.log = world.log().sink();
    const Log::Sink gameLog = world.log().sink();
    std::ostringstream report;
    const bool passed = runScenarioIn(*script, world, game_.objectIds(), report, false, hooks);
    // Puts back the sink saved before the run, so that the lines below reach the game's log
    // whatever the run left set.
    world.log().setSink(gameLog);
    // A script cut short may leave keys held down, which would otherwise carry over into the next
    // level or to the player.
    input.clearScripted();
    input.releaseAll();
    // Both flags come before `passed`, because an early end is not a script error. A level stopped
    // by the caller enters none of the three counters.
    if (stopped) return false;
    if (timeUp) {
        ++played_;
        world.log().info("demo: level " + std::to_string(level) + ": on to the next after " +
                         std::to_string(static_cast<int>(seconds)) + " s");
    } else if (!passed) {
        ++stopped_;
        world.log().warning("demo: level " + std::to_string(level) + " stopped: " + file.string() +
                            " could not be played to its end");
        logReport(world.log(), level, report.str());
    } else {
        ++played_;
    }
    return true;
}

void Demo::handBack() {
    if (!playing_) return;
    // Cleared first, so that a second call, such as the destructor's, does nothing.
    playing_ = false;
    World& world = game_.world();
    // The player's store returns before the menu is loaded, so the menu is built from the player's
    // own values.
    world.setPreferences(game_.prefs());
    world.ads().setEnabled(adsWere_);
    restoreRunWideSnapshot(RunWideSnapshot{});
    Input& input = world.service<Input>();
    input.clearScripted();
    input.releaseAll();
    // A script may end while the game runs slowed or paused, and the menu needs normal time.
    world.time().setTimeScale(1.0f);
    world.log().info("demo: the player takes over on the main menu");
    if (!world.buildList().empty()) world.loadScene(0);
}

}  // namespace mb
