/*
 * Builds the Recorder and the CrashReplay that the options call for, and writes their files on
 * request. Without a record file or a replays folder neither is made, and the methods then write
 * nothing. followSetting() runs once in the constructor and then in every Present phase, passing
 * the player's setting on to the CrashReplay.
 */
#include "app/RunRecording.h"

#include "app/CrashReplay.h"
#include "app/Game.h"
#include "app/Recorder.h"
#include "engine/prefs/SettingsFile.h"
#include "platform/GameSettings.h"
#include "platform/World.h"

namespace mb {

namespace fs = std::filesystem;

std::optional<fs::path> replaysFolder(const EnvLookup& env) {
    std::optional<fs::path> state = userFolder(UserFolder::State, env);
    if (!state) return std::nullopt;
    return *state / "replays";
}

RunRecording::RunRecording(Game& game, RecordingOptions options)
    : game_(game), options_(std::move(options)), self_(std::make_shared<RunRecording*>(this)) {
    if (!options_.recordFile && !options_.replaysFolder) return;
    RecorderOptions r;
    r.keepAll = options_.recordFile.has_value();
    r.lastMinute = options_.replaysFolder.has_value();
    recorder_ = std::make_unique<Recorder>(game_, r);
    CrashReplayTargets targets;
    targets.lastMinuteFolder = options_.replaysFolder;
    targets.recordFile = options_.recordFile;
    targets.logFile = options_.logFile;
    crash_ = std::make_unique<CrashReplay>(*recorder_, targets);
    followSetting();
    // The setting may change while the game runs (the Controls panel).
    std::shared_ptr<RunRecording*> self = self_;
    // The system may outlive this object, so it goes through the shared pointer that the
    // destructor nulls.
    game_.world().addSystem(SystemPhase::Present, [self](World&) {
        if (*self) (*self)->followSetting();
    });
}

RunRecording::~RunRecording() {
    *self_ = nullptr;
    // The CrashReplay was built on *recorder_, so it goes first.
    crash_.reset();
    recorder_.reset();
}

bool RunRecording::keepsLastMinute() const {
    // Inside the member the name hides the free function, hence mb::.
    return options_.replaysFolder && recorder_ && mb::keepsLastMinute(game_.world().service<GameSettings>());
}

void RunRecording::followSetting() {
    const GameSettings& settings = game_.world().service<GameSettings>();
    // settingChanges_ is empty at first, so the first call always goes through; later calls return
    // at once while the change count stays the same.
    if (settingChanges_ && *settingChanges_ == settings.changes()) return;
    settingChanges_ = settings.changes();
    if (crash_) crash_->keepLastMinute(keepsLastMinute());
}

bool RunRecording::finish(std::string& error) {
    // Having no record file to write counts as success.
    if (!options_.recordFile || !recorder_) return true;
    if (!recorder_->writeAll(*options_.recordFile, error)) return false;
    game_.world().log().info("replay: the run is recorded in " + options_.recordFile->string());
    return true;
}

std::optional<fs::path> RunRecording::keepLastMinute(const std::string& why) {
    Log& log = game_.world().log();
    if (!keepsLastMinute()) {
        log.warning("replay: " + why + ": the last minute is not kept (the setting \"Keep the last minute\" is off)");
        return std::nullopt;
    }
    std::string error;
    // keepsLastMinute() has already established that both recorder_ and the folder exist, so they
    // are dereferenced without another test.
    std::optional<fs::path> file = recorder_->writeLastMinute(*options_.replaysFolder, error);
    if (!file) {
        log.warning("replay: " + why + ": the last minute could not be kept: " + error);
        return std::nullopt;
    }
    log.warning("replay: " + why + ": the last minute is in " + file->string());
    return file;
}

}  // namespace mb
